#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <utility>

namespace q5 {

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
  // PortFailed: why the port cannot be opened. LinkFailed: the step that failed and what came
  // back. Refused and Busy: what was wrong. Done: a remark, such as a block left alone.
  QString detail;

  bool ok() const { return outcome == Outcome::Done; }

  static ServiceResult done(QString remark = {}) { return {Outcome::Done, std::move(remark)}; }
  static ServiceResult portFailed(QString why) { return {Outcome::PortFailed, std::move(why)}; }
  static ServiceResult linkFailed(QString step) { return {Outcome::LinkFailed, std::move(step)}; }
  static ServiceResult refused(QString what) { return {Outcome::Refused, std::move(what)}; }
  static ServiceResult busy(QString what) { return {Outcome::Busy, std::move(what)}; }
};

// Texts the power-supply result label shows.
inline const QString SupplyOk = QStringLiteral("OK !");
inline const QString SupplyFail = QStringLiteral("Fail !");

// The factory procedures of the adjustment window on the program's serial link, and the Modify
// command of the read/write window. Each one opens the port, runs its exchange, always sends the
// closing frame once the radio has been reached, and closes the port again; its waits process
// events, so the windows stay responsive meanwhile. Only one procedure runs at a time: a start
// while another runs is refused.
class ServiceProcedures : public QObject {
  Q_OBJECT
 public:
  // Everything passed must outlive this object.
  ServiceProcedures(SerialLink& link, PortFactory& ports, ShellState& shell, DeviceInfo& info,
                    CalibrationValues& values, QObject* parent = nullptr);

  bool isRunning() const { return running_; }

  // Read ("读出"): the band block and the three calibration blocks into the fields. A band that
  // the radio holds and the band list has is selected, with the caption and the device
  // information following; a band the list lacks fails the read.
  ServiceResult readCalibration();
  // Adjust ("调整"): writes the model identifier, the selected band and the three calibration
  // blocks. Every field is checked first: one that does not fit its bytes refuses the whole
  // adjustment before any frame is sent.
  ServiceResult adjust();
  // Aging ("老化"): sends the aging frequency in service mode.
  ServiceResult aging();
  // Power-supply adjustment ("电源调整"): measures the supply and stores its calibration byte.
  // Label25 shows "OK !" when it is stored and "Fail !" when the supply is out of the range the
  // radio can be calibrated for (which is not a failure of the procedure).
  ServiceResult adjustSupply();
  // The calibration value the last power-supply adjustment computed from its readings, stored
  // or not; nothing when it got no measurement.
  std::optional<int> supplyValue() const { return supplyValue_; }
  // Squelch adjustment ("调整SQL"): enters and leaves service mode.
  ServiceResult adjustSquelch();
  // Modify of the read/write window, on the port the link holds (see runModify).
  ServiceResult modify(int classIndex);

 signals:
  void runningChanged(bool running);

 private:
  class RunGuard;

  SerialLink& link_;
  PortFactory& ports_;
  ShellState& shell_;
  DeviceInfo& info_;
  CalibrationValues& values_;
  std::optional<int> supplyValue_;
  bool running_ = false;
};

// Modify ("修改") of the read/write window: sets the radio's transmit-duty class to `classIndex`
// (0 to 3, the entries of serviceframes::dutyClasses()). The window holds the link's port open;
// the command closes and reopens it, enters service mode, reads the duty block and writes it back
// with the new class, and leaves the port open. A block not marked for a class change is left
// alone and the command succeeds; a class that is none of the four, or values that would not fit
// their bytes, refuse the write (the closing frame still goes out).
ServiceResult runModify(SerialLink& link, const ShellState& shell, int classIndex);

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
