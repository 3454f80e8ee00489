#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>

#include "protocol/LinkWorker.h"

namespace q5 {

class BlockProtocol;
class CalibrationValues;
class DeviceInfo;
class PortFactory;
class SerialLink;
class ShellState;

// How a factory procedure ended.
struct ServiceResult {
  enum class Outcome {
    Done,        // the procedure ran to its end
    PortFailed,  // the port could not be opened: nothing was sent
    LinkFailed,  // an exchange with the radio failed; the closing frame went out
    Refused,     // a value did not fit the radio: it was not sent
    Busy,        // another procedure holds the port: nothing was done
  };

  Outcome outcome = Outcome::Done;
  // PortFailed: why the port cannot be opened. LinkFailed: the step that failed, what came back
  // and what to do. Refused and Busy: what was wrong. Done: a remark, such as a block left alone.
  Problem problem;

  bool ok() const { return outcome == Outcome::Done; }
  // The problem as the windows and q5ctl show it: a failed exchange and a refusal to start it in
  // whole sentences; why the port failed, what a value refused and a remark by their what alone.
  QString detail() const;

  static ServiceResult done(QString remark = {}) { return {Outcome::Done, Problem(std::move(remark))}; }
  static ServiceResult portFailed(Problem why) { return {Outcome::PortFailed, std::move(why)}; }
  static ServiceResult linkFailed(Problem step) { return {Outcome::LinkFailed, std::move(step)}; }
  static ServiceResult refused(Problem what) { return {Outcome::Refused, std::move(what)}; }
  static ServiceResult busy(Problem what) { return {Outcome::Busy, std::move(what)}; }
};

// Texts the power-supply result label shows.
inline const QString SupplyOk = QStringLiteral("OK !");
inline const QString SupplyFail = QStringLiteral("Fail !");

// The factory procedures of the adjustment window on the program's serial link, and the Modify
// command of the read/write window. Each one opens the port, runs its exchange in a worker
// thread (see LinkWorker), always sends the closing frame once the radio has been reached, and
// closes the port again; finished() then gives its result. Only one procedure runs at a time,
// and none while another exchange holds the link: such a start finishes at once as busy.
class ServiceProcedures : public QObject {
  Q_OBJECT
 public:
  // Everything passed must outlive this object.
  ServiceProcedures(SerialLink& link, PortFactory& ports, ShellState& shell, DeviceInfo& info,
                    CalibrationValues& values, QObject* parent = nullptr);
  ~ServiceProcedures() override;

  bool isRunning() const { return running_; }

  // Read ("读出"): the band block and the three calibration blocks into the fields. A band that
  // the radio holds and the band list has is selected, with the caption and the device
  // information following; a band the list lacks fails the read.
  void readCalibration();
  // Adjust ("调整"): writes the model identifier, the selected band and the three calibration
  // blocks. Every field is checked first: one that does not fit its bytes refuses the whole
  // adjustment before any frame is sent.
  void adjust();
  // Aging ("老化"): sends the aging frequency in service mode.
  void aging();
  // Power-supply adjustment ("电源调整"): measures the supply and stores its calibration byte.
  // The supply result shows "OK !" when it is stored and "Fail !" when the supply is out of the
  // range the radio can be calibrated for (which is not a failure of the procedure).
  void adjustSupply();
  // The calibration value the last power-supply adjustment computed from its readings, stored
  // or not; nothing when it got no measurement.
  std::optional<int> supplyValue() const { return supplyValue_; }
  // Squelch adjustment ("调整SQL"): enters and leaves service mode.
  void adjustSquelch();
  // Modify ("修改") of the read/write window: sets the radio's transmit-duty class to
  // `classIndex` (0 to 3, the entries of serviceframes::dutyClasses()) on the port the window
  // holds open. It closes and reopens that port, enters service mode, reads the duty block and
  // writes it back with the new class, and leaves the port open. A block not marked for a class
  // change is left alone and the command succeeds; a class that is none of the four, or values
  // that would not fit their bytes, refuse the write (the closing frame still goes out).
  void modify(int classIndex);
  // Asks the running procedure to stop before its next block; the closing frame still goes out,
  // and it finishes as failed, saying that it was stopped and what it had written.
  void stop() { stopRequested_ = true; }

 signals:
  void runningChanged(bool running);
  void finished(const q5::ServiceResult& result);

  // From the worker thread, queued to this object's own thread: a block the radio gave.
  void workerBlockRead(quint16 address, const QByteArray& data);

 public:
  // What a procedure's worker hands back when it ends.
  struct Outcome {
    ServiceResult result;
    // The power-supply adjustment's value and label.
    std::optional<int> supplyValue;
    std::optional<QString> supplyLabel;
  };

 private:
  using Work = std::function<Outcome(BlockProtocol& protocol)>;

  // Opens the selected port on the link, then runs the work in the worker.
  void runOnSelectedPort(const QString& holder, Work work);
  void run(const QString& holder, Work work);
  void showBlock(quint16 address, const QByteArray& data);
  void finish();
  void finishWith(const ServiceResult& result);
  void setRunning(bool running);

  SerialLink& link_;
  PortFactory& ports_;
  ShellState& shell_;
  DeviceInfo& info_;
  CalibrationValues& values_;
  std::optional<int> supplyValue_;
  bool running_ = false;
  std::atomic<bool> stopRequested_ = false;
  // Written by the worker; read here only after it has ended.
  Outcome outcome_;
  LinkWorker worker_;
};

// What the adjustment window tells the user about a result (caption "系统提示"): its fixed text
// and, under it, the detail. Nothing for a procedure that ended well.
struct AdjustmentMessage {
  QString text;
  QString detail;
};
std::optional<AdjustmentMessage> adjustmentMessage(const ServiceResult& result);

inline const QString AdjustmentCaption = QStringLiteral("系统提示");
inline const QString AdjustmentPortFailed = QStringLiteral("通信连接失败!请选择别的通信端口!");
// Two carriage returns break the message into two lines.
inline const QString AdjustmentLinkFailed =
    QStringLiteral("        通信连接失败!") + QStringLiteral("\r\r") +
    QStringLiteral("请检查连接是否正确或对讲机电源是否打开!");

}  // namespace q5
Q_DECLARE_METATYPE(q5::ServiceResult)
