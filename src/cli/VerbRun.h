#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "controls/SystemLocale.h"
#include "fleet/FleetExchange.h"
#include "fleet/FleetReport.h"
#include "session/RadioExchange.h"
#include "settings/ShellSettings.h"

namespace q5 {

class Session;
struct PortState;

namespace cli {

// One line on stdout.
void printOutput(const QString& line);
// A line of a JSON document on stdout, which --json keeps for itself.
void printDocumentLine(const QByteArray& line);
// From now on, the lines printOutput prints go to stderr: standard output carries a file.
void giveOutputToFile();
// Whether standard output carries a file (giveOutputToFile).
bool outputIsFile();
// Whether a line could not be written to stdout (a pipe whose reader ended, a full disk).
bool outputLost();
// "q5ctl: <message>" on stderr.
void printError(const QString& message);
// "q5ctl: warning: <message>" on stderr.
void printWarning(const QString& message);
// "q5ctl: <message>" on stderr for what is neither an error nor a warning: how a run goes on, a
// remark on the output.
void printNote(const QString& message);

// One run of a verb: its options and those every verb takes, the settings file, the session
// over them, the port and the exchange. Each step returns false when the run must stop;
// exitCode() then says how, the reason having been printed.
class VerbRun {
 public:
  // Whether the verb talks to the radio: only then does it take the options of the port, the
  // password and the trace. A verb that reads channel files without a radio (FilesOnly) takes
  // the language and the settings file, which say how the files are read. A verb that looks at
  // the ports without a radio (PortsOnly) takes the settings file, which maps the port numbers.
  enum class Radio { Used, NotUsed, FilesOnly, PortsOnly };

  VerbRun(const QString& verb, const QString& description, Radio radio = Radio::Used);
  ~VerbRun();

  void addOption(const QCommandLineOption& option) { parser_.addOption(option); }
  const QCommandLineParser& parser() const { return parser_; }
  // The verb takes exactly these arguments besides its options, named in the help ("A", "B").
  void addPositionalArguments(const QStringList& names, const QString& description);

  // Reads the verb's arguments (the verb itself first, as a program name). Prints the help and
  // stops with success for --help.
  bool parse(const QStringList& arguments);
  // Reads the settings file and starts the session as the program starts, with the options
  // that override the file: the single-port mode, the language and the radio's password.
  bool startSession();
  // The files a verb reads and writes, given with its input and output options.
  struct FilesInAndOut {
    QString input;
    QString output;
  };
  // Both files, or nothing when either option is missing: the usage error then says what the
  // verb needs.
  std::optional<FilesInAndOut> filesInAndOut(const QCommandLineOption& input,
                                             const QCommandLineOption& output,
                                             const QString& needs);
  // A file option's name as messages give it ("-i", "--template", "A") and its value.
  struct FileArgument {
    QString name;
    QString value;
  };
  FileArgument fileArgument(const QCommandLineOption& option) const;
  // "-" as a file: standard input for the files the verb reads, standard output for those it
  // saves. At most one input may be "-", and not while a password is read from standard input
  // (--password -, or one of `secretOptions`); false otherwise, the reason printed. A file saved
  // to standard output takes it from the verb's own lines, which then go to stderr.
  bool useStandardStreams(const QList<FileArgument>& inputs, const QList<FileArgument>& outputs,
                          const QList<QCommandLineOption>& secretOptions = {});
  // Opens a channel file into the session as Open would; a file Open leaves alone is refused
  // with the line that stops it, and what the user should know is printed as a warning.
  bool openChannelFileInput(const QString& path);
  // Makes the port that --port names the session's selected port for this run, as the port
  // dialog would; without --port the settings file's port stays selected. The factory
  // procedures open the selected port themselves. A verb of one radio refuses a second --port.
  bool selectPort();

  // The options of a verb that talks to many radios at once: --port may be repeated, and
  // --ports all takes every port the port dialog would enable. Add them before parse().
  void addFleetOptions();
  // Whether the run names more than one port, or every port.
  bool manyPorts() const;
  // The ports the run names, in order: each --port, or every port that opens for --ports all.
  // Nothing when they are refused (a bad port, one named twice), the reason printed.
  std::optional<QList<FleetTarget>> fleetTargets();
  // A fleet over the session's ports, in single-port mode as the session is, with --trace.
  std::unique_ptr<FleetExchange> newFleet();
  // Another session as startSession() made this one: for each radio of a fleet that is read.
  std::unique_ptr<Session> newSession() const;
  // Opens the selected port (see selectPort) on the session's link.
  bool openPort();
  // Runs the exchange with a progress bar on a terminal; a failure is reported. A write or a
  // restore prints its summary on standard error.
  bool exchange(ExchangeKind kind);
  // Writes the backup file at path, loaded as `backup`, back to the radio (RadioExchange).
  bool restore(const QString& path, const Backup& backup, const RestoreOptions& options);

  // The options of a write that say how it keeps the radio's data safe: --no-backup,
  // --no-verify, --full and --backup-dir. Add them before parse(); read them after.
  void addWriteSafetyOptions();
  // The write safety and backup folder those options give.
  WriteSafety writeSafety() const;
  QString backupDir() const;

  // A password given to the run, and where it came from, for messages that must not show it.
  struct Secret {
    QString value;
    QString source;  // "--password", "Q5_PASSWORD", "--password - (standard input)"
  };
  // A password from where the user gave it: the option's value; for the value "-", the next line
  // of standard input (read without echo from a terminal); without the option, the environment
  // variable when it is set and not empty. Nothing when none of them gives one. False when
  // standard input holds no line for it: the run stops, the reason printed.
  bool readSecret(const QCommandLineOption& option, const char* environmentName,
                  std::optional<Secret>& secret);

  // --json: the run's result as one JSON document on stdout instead of its lines; with
  // `fleetLines`, --json-lines too: a line of JSON for each radio as it ends, then one for the
  // summary. Add before parse().
  void addJsonOptions(bool fleetLines = false);
  bool json() const { return json_ || jsonLines_; }
  bool jsonLines() const { return jsonLines_; }
  // The document's fields, which the verb fills as it goes.
  QJsonObject& document() { return document_; }
  // Ends the run with its exit code: under --json prints the document, with its format, verb,
  // result and exit code, and the message of a failure. Returns the code.
  int finish(int exitCode);
  // The last exchange's result (exchange, restore).
  const ExchangeResult& lastExchange() const { return lastExchange_; }

  // Stops the run for bad usage or a bad file.
  bool badUsage(const QString& message);
  // Stops the run with this exit code and message.
  bool stop(int exitCode, const QString& message);

  Session& session() { return *session_; }
  int exitCode() const { return exitCode_; }

 private:
  bool runExchange(const std::function<void(RadioExchange&)>& start, bool writes);
  std::optional<FleetTarget> targetOf(const QString& value);

  QString verb_;
  Radio radio_;
  QCommandLineParser parser_;
  QCommandLineOption portOption_;
  QCommandLineOption singlePortOption_;
  QCommandLineOption passwordOption_;
  QCommandLineOption languageOption_;
  QCommandLineOption traceOption_;
  QCommandLineOption settingsOption_;
  QCommandLineOption portsOption_;
  bool writeSafetyOptions_ = false;
  bool fleetOptions_ = false;
  int positionalCount_ = 0;
  ShellSettings settings_;
  QString password_;
  HostLocale locale_;
  std::unique_ptr<Session> session_;
  int exitCode_ = ExitSuccess;
  bool jsonOptions_ = false;
  bool jsonLinesOption_ = false;
  bool json_ = false;
  bool jsonLines_ = false;
  bool parsed_ = false;
  QString failure_;
  QJsonObject document_;
  ExchangeResult lastExchange_;
};

// The device information on stdout: model, band, administrator, sales and factory dates, user.
void printDeviceInfo(Session& session);

// A probed port on one line, as q5ctl ports lists it and --ports all explains it: the port
// number ("-" for a device given with --port), the device, its stable name in parentheses, and
// "ok" or the kind of failure and its reason.
QString portLine(const PortState& state);

int runRead(const QStringList& arguments);
int runWrite(const QStringList& arguments);
int runRestore(const QStringList& arguments);
int runInfo(const QStringList& arguments);
int runService(const QStringList& arguments);
int runBackups(const QStringList& arguments);
int runExport(const QStringList& arguments);
int runImport(const QStringList& arguments);
int runDiff(const QStringList& arguments);
int runPorts(const QStringList& arguments);

}  // namespace cli
}  // namespace q5
