// Answers the windows a test's command shows, as they show, instead of looking for them on a
// timer.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace q5::test {

// Calls `look` with the modal window in front (or null) each time that may have changed: a
// window was shown or hidden, or a signal named with alsoOn() came. The call comes from a zero
// timer, so that it runs inside the event loop of the modal window just shown, and after the code
// that emitted the signal has gone on (to show its message box, say). `look` decides from what
// it sees; a call when nothing changed must do nothing.
class WindowWatch : public QObject {
 public:
  explicit WindowWatch(std::function<void(QWidget* modal)> look);
  ~WindowWatch() override;

  template <typename Sender, typename Signal>
  void alsoOn(const Sender* sender, Signal signal) {
    connect(sender, signal, this, [this] { lookSoon(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void lookSoon();

  std::function<void(QWidget*)> look_;
  bool pending_ = false;
};

}  // namespace q5::test
