#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "RadioOptions.h"
#include "TerminalLine.h"

namespace q5::sim {

class SimulatedRadio;

// What the radios on one line start from.
struct LineSetup {
  RadioOptions options;
  // Which identity options were given: those still apply to a kept image, which otherwise
  // holds the radio's memory as it was left.
  bool modelGiven = false;
  bool bandGiven = false;
  bool passwordGiven = false;
  // The files that keep the radio's two memories; empty for none. A missing file is created
  // on the first save.
  QString imagePath;
  QString serviceImagePath;
  // This line's number among `count` lines, from 1.
  int number = 1;
  int count = 1;
};

// One line of radiosim: a terminal line with a simulated radio at its far end. The radio can
// be unplugged, which leaves the line silent, and a fresh radio plugged in: one with the
// memories the line started with but an identity of its own.
//
// Radios are told apart by a serial number, written into the user name and the factory date
// (serialUserName, serialFactoryDate): of N lines, line K starts with serial K and each radio
// plugged in on it after that takes the next serial of the line, K + N, K + 2N and so on. A
// single line's first radio, and a radio whose names and dates come from a kept image, keep
// the identity they hold.
class SimulatedLine : public QObject {
  Q_OBJECT
 public:
  explicit SimulatedLine(const LineSetup& setup, QObject* parent = nullptr);
  ~SimulatedLine() override;

  // Builds the first radio from the options and the kept images that exist; false with
  // `error` on an image that cannot be loaded.
  bool prepare(QString& error);
  // Serves the device, or a new pseudo-terminal when `device` is empty.
  bool open(const QString& device, QString& error);
  QString devicePath() const { return line_.devicePath(); }

  // From now on the radio hears nothing and answers nothing, as a cable without a radio.
  void unplug();
  // Replaces the radio with a fresh one, which answers at once, and keeps its memories.
  void plugIn();

  // Saves both memories in their kept images; false (and `problem` raised) when one failed.
  bool saveImages();

 signals:
  // A trace line of the radio's frames or of its plugging, numbered when there are several
  // lines.
  void logged(const QString& line);
  // A kept image could not be saved.
  void problem(const QString& message);
  // The line failed for good.
  void failed(const QString& reason);

 private:
  int serial() const { return setup_.number + generation_ * setup_.count; }
  std::unique_ptr<SimulatedRadio> makeRadio();
  void giveIdentity(SimulatedRadio& radio) const;
  bool save(const QString& path, const QByteArray& image);
  QString numbered(const QString& line) const;

  LineSetup setup_;
  TerminalLine line_;
  std::unique_ptr<SimulatedRadio> radio_;
  bool plugged_ = true;
  // How many radios were plugged in after the first.
  int generation_ = 0;
  // The memories as the line started, shared with the radio's until it writes.
  QByteArray startMemory_;
  QByteArray startServiceMemory_;
};

}  // namespace q5::sim
