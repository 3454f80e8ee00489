/*
 * Carries one q5ctl verb from its command line to an exit code. parse() comes first, then
 * startSession(), which loads the settings, language and password and creates the session that the
 * port and exchange steps dereference. After that either one port is opened for a RadioExchange,
 * or targets and a FleetExchange are built for several radios. A step that fails records its exit
 * code and message through stop(), and finish() puts them into the JSON document if one was asked
 * for. File-wide flags route ordinary output: it is dropped while stdout carries a document, and
 * moves to stderr while stdout carries a file.
 */
#include "VerbRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "JsonOutput.h"
#include "Platform.h"
#include "StopSignals.h"
#include "base/SecretMemory.h"
#include "base/ShownText.h"
#include "edit/FunctionSettings.h"
#include "file/BackupFile.h"
#include "io/PathCheck.h"
#include "io/StandardStreams.h"
#include "lang/LanguageFile.h"
#include "link/PortMap.h"
#include "link/PortProbe.h"
#include "link/PortSurvey.h"
#include "link/QtSerialPortDevice.h"
#include "session/BackupKeeping.h"
#include "session/ChannelFileCommands.h"
#include "session/Session.h"
#include "settings/SettingsLocation.h"
#include "settings/ShellSettings.h"

namespace q5::cli {

namespace {

constexpr int ProgressBarWidth = 40;
constexpr int PasswordMaxLength = 12;

// These belong to the process and not to a VerbRun, because the free print functions consult them.
// stdoutLost is sticky: nothing here clears it, so outputLost() can be asked once, after the last
// line.
bool stdoutLost = false;
bool stdoutIsFile = false;
bool stdoutIsDocument = false;

// The flush belongs to the test: fputs may only fill a buffer, and a full disk or a closed pipe
// then shows up when the buffer is written out. A failure on stderr is not recorded, since there
// is nowhere left to report it.
void printLine(std::FILE* stream, const QString& text) {
  const bool written = std::fputs(qUtf8Printable(text), stream) >= 0 &&
                       std::fputc('\n', stream) != EOF && std::fflush(stream) == 0;
  if (!written && stream == stdout) stdoutLost = true;
}

// A progress bar redrawn in place on stderr, for a person watching a terminal.
class ProgressBar {
 public:
  void show(int value, int maximum) {
    // Keeps a maximum of 0, an exchange of unknown length, out of the divisions below.
    if (maximum <= 0) return;
    // With value 5 of 20, filled is 5 * 40 / 20 = 10 marks and percent is 25. The bounds keep both
    // counts in range when value runs past maximum, so that the padding length below cannot turn
    // negative.
    const int filled = qBound(0, value * ProgressBarWidth / maximum, ProgressBarWidth);
    const int percent = qBound(0, value * 100 / maximum, 100);
    // The carriage return goes back to the start of the line, and the fixed bar width and
    // three-digit percent give each redraw the same length, so nothing of the previous one stays
    // visible.
    std::fprintf(stderr, "\r[%s%s] %3d%%", QByteArray(filled, '#').constData(),
                 QByteArray(ProgressBarWidth - filled, ' ').constData(), percent);
    std::fflush(stderr);
    shown_ = true;
  }
  // Ends the bar's line so that the next message starts on its own. It may be called repeatedly:
  // without a bar drawn since the last call it prints nothing. runExchange() relies on this,
  // calling it on a stop signal and again at the end.
  void finish() {
    if (shown_) std::fputc('\n', stderr);
    shown_ = false;
  }

 private:
  bool shown_ = false;
};

// Whether a text could have been typed into the password entry: at most twelve of the
// characters its key filter lets through.
bool isPasswordEntry(const QString& text) {
  if (text.size() > PasswordMaxLength) return false;
  // A character passes when the key filter gives it back unchanged. An empty text skips the loop
  // and is accepted, so an empty password counts as a valid entry.
  for (const QChar c : text)
    if (passwordKey(c) != c) return false;
  return true;
}

// One line of standard input, without its line end; nothing at its end. On a terminal the
// prompt goes to stderr and the typed characters are not echoed.
std::optional<QString> readInputLine(const QString& prompt) {
  if (stdinIsTerminal()) {
    std::fputs(qUtf8Printable(prompt), stderr);
    std::fflush(stderr);
  }
  std::string line;
  // Kept outside the block because the typing object is gone by the time the answer is needed.
  bool hidden = false;
  bool read = false;
  {
    const HiddenTyping typing;
    hidden = typing.active();
    read = bool(std::getline(std::cin, line));
  }
  // The Enter key was not echoed either, so the cursor still stands behind the prompt.
  if (hidden) std::fputc('\n', stderr);
  // getline fails only when nothing at all was read before the end. An empty line is an answer and
  // comes back as an empty string, and a last line without a line end still counts.
  if (!read) return std::nullopt;
  // getline removes the \n only; input with Windows line ends leaves one \r that would otherwise
  // become part of the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return QString::fromStdString(line);
}

}  // namespace

// For the lines a person reads as the verb's result. With a channel file or other output going to
// stdout they move to stderr, so the file's bytes stay unmixed.
void printOutput(const QString& line) {
  // Under --json the document says it all.
  if (stdoutIsDocument) return;
  printLine(stdoutIsFile ? stderr : stdout, line);
}

// Goes to stdout whatever the flags say, because this line is the document that printOutput()
// makes room for.
void printDocumentLine(const QByteArray& line) {
  printLine(stdout, QString::fromUtf8(line));
}

void giveOutputToFile() {
  stdoutIsFile = true;
}

bool outputIsFile() {
  return stdoutIsFile;
}

bool outputLost() {
  return stdoutLost;
}

void printError(const QString& message) {
  printLine(stderr, QStringLiteral("q5ctl: ") + message);
}

void printWarning(const QString& message) {
  printLine(stderr, QStringLiteral("q5ctl: warning: ") + message);
}

void printNote(const QString& message) {
  printLine(stderr, QStringLiteral("q5ctl: ") + message);
}

VerbRun::VerbRun(const QString& verb, const QString& description, Radio radio)
    : verb_(verb),
      radio_(radio),
      portOption_(QStringLiteral("port"),
                  QStringLiteral("The port: a number 1 to 16 as in the program's port dialog, or "
                                 "a serial device. Default: the settings file's port."),
                  QStringLiteral("N|DEVICE")),
      singlePortOption_(QStringLiteral("single-port"),
                        QStringLiteral("The cable echoes what is sent (single-port mode).")),
      passwordOption_(QStringLiteral("password"),
                      QStringLiteral("The radio's current communication password. Every user "
                                     "can see a command line in the process list: give - to "
                                     "read the password from standard input, or set it in the "
                                     "environment as Q5_PASSWORD. The option wins over "
                                     "Q5_PASSWORD."),
                      QStringLiteral("PW")),
      languageOption_(QStringLiteral("lang"),
                      QStringLiteral("Language of the channel file's words: 1 Simplified "
                                     "Chinese, 2 English, 3 Traditional Chinese. Default: as the "
                                     "program would start."),
                      QStringLiteral("1|2|3")),
      traceOption_(QStringLiteral("trace"),
                   QStringLiteral("Print every frame sent and received on stderr, with "
                                  "milliseconds; password data is masked.")),
      settingsOption_(QStringLiteral("settings"),
                      QStringLiteral("The settings file to read instead of the program's "
                                     "sysini.ini. It is never written."),
                      QStringLiteral("FILE")),
      portsOption_(QStringLiteral("ports"),
                   QStringLiteral("all: every port that the program's port dialog would enable. "
                                  "A port where nothing answers the hand-shake is reported as "
                                  "\"no radio\" and skipped."),
                   QStringLiteral("all")) {
  parser_.setApplicationDescription(description);
  parser_.addHelpOption();
  // Each kind of verb registers only the options it can use, and the parser then refuses the
  // others as unknown. Qt also warns when code asks for an option that was not registered, so
  // startSession() checks radio_ before it asks for one that some kinds lack.
  if (radio == Radio::Used) {
    parser_.addOptions({portOption_, singlePortOption_, passwordOption_, languageOption_,
                        traceOption_, settingsOption_});
  } else if (radio == Radio::FilesOnly) {
    parser_.addOptions({languageOption_, settingsOption_});
  } else if (radio == Radio::PortsOnly) {
    parser_.addOption(settingsOption_);
  }
}

// Call it once, before parse(): the names add up in the parser, but the expected count is replaced
// by the size of the latest list.
void VerbRun::addPositionalArguments(const QStringList& names, const QString& description) {
  for (const QString& name : names) parser_.addPositionalArgument(name, description);
  positionalCount_ = int(names.size());
}

VerbRun::~VerbRun() {
  // The passwords' last holders are the run's own copy and the session's entries.
  if (session_) {
    for (TextSetting* entry :
         {&session_->functions.currentPassword, &session_->functions.newPassword}) {
      // Order matters with Qt's shared strings: emptying the entry first lets go of its hold on
      // the characters. While two strings share one buffer, writing through either detaches a
      // private copy and would leave the original characters in memory.
      QString text = entry->text();
      entry->setText(QString());
      wipe(text);
    }
  }
  wipe(password_);
}

// Returns false in every case, so that a bool step can end with "return stop(...)". Functions that
// return an optional call it, or badUsage(), and then return nothing themselves. The message is
// both printed now and kept for finish().
bool VerbRun::stop(int exitCode, const QString& message) {
  exitCode_ = exitCode;
  failure_ = message;
  printError(message);
  return false;
}

void VerbRun::addJsonOptions(bool fleetLines) {
  jsonOptions_ = true;
  parser_.addOption({QStringLiteral("json"),
                     QStringLiteral("Print the result as one JSON document on standard output "
                                    "(\"format\": \"q5ctl/1\"); messages stay on stderr.")});
  if (!fleetLines) return;
  jsonLinesOption_ = true;
  parser_.addOption({QStringLiteral("json-lines"),
                     QStringLiteral("For many radios: a line of JSON on standard output for each "
                                    "radio as it ends, then one for the summary.")});
}

int VerbRun::finish(int exitCode) {
  // Before parse() has got past the syntax check and --help, the JSON choice is not known, so
  // those endings print no document.
  if (!parsed_ || !json()) return exitCode;
  QJsonObject document{{"format", "q5ctl/1"}, {"verb", verb_}};
  if (jsonLines_) document.insert("type", "summary");
  // The verb's own fields go in first. A "result" among them is kept, while "exitCode" is written
  // afterwards and so always matches the code returned here.
  insertFields(document, document_);
  if (!document.contains("result"))
    document.insert("result", exitCode == ExitSuccess ? "ok" : "failed");
  document.insert("exitCode", exitCode);
  // failure_ holds the message of the latest stop(), so the document repeats what stderr already
  // said.
  if (exitCode != ExitSuccess && !failure_.isEmpty()) document.insert("message", failure_);
  printJson(document, jsonLines_);
  return exitCode;
}

bool VerbRun::badUsage(const QString& message) {
  return stop(ExitBadUsage, message);
}

// Expects the program name as the first argument, which Qt's parser skips. False means that the
// run ends here with exitCode_, which is success after --help. The parser's parse() is used
// instead of its process(), which would exit the program by itself on an error.
bool VerbRun::parse(const QStringList& arguments) {
  if (!parser_.parse(arguments)) return badUsage(parser_.errorText());
  if (parser_.isSet(QStringLiteral("help"))) {
    // The parser names the program as it was started ("./q5ctl"); the usage names the verb.
    QString help = parser_.helpText();
    const QString started = QStringLiteral("Usage: ") + QCoreApplication::arguments().constFirst();
    // If Qt words its usage line differently, for example in a translation, the help is left as it
    // is.
    if (help.startsWith(started))
      help.replace(0, started.size(), QStringLiteral("Usage: q5ctl ") + verb_);
    std::fputs(qUtf8Printable(help), stdout);
    exitCode_ = ExitSuccess;
    return false;
  }
  json_ = jsonOptions_ && parser_.isSet(QStringLiteral("json"));
  jsonLines_ = jsonLinesOption_ && parser_.isSet(QStringLiteral("json-lines"));
  // Set before the checks below, so that a usage error found from here on can still reach finish()
  // as a JSON document.
  parsed_ = true;
  if (json_ && jsonLines_)
    return badUsage(QStringLiteral("--json and --json-lines exclude each other"));
  stdoutIsDocument = json();
  const QStringList positional = parser_.positionalArguments();
  if (positional.size() > positionalCount_) {
    // The count is also the index of the first surplus argument: with 1 expected and "a b c"
    // given, at(1) names "b".
    return badUsage(
        QStringLiteral("unexpected argument \"%1\"").arg(positional.at(positionalCount_)));
  }
  if (positional.size() < positionalCount_) {
    return badUsage(QStringLiteral("%1 file(s) expected, %2 given")
                        .arg(positionalCount_)
                        .arg(positional.size()));
  }
  return true;
}

// Needs a successful parse(). Settings from the file come first and the command line's choices are
// laid over a copy of them. The members are assigned only after the options and the password have
// passed their checks, and newSession() then reads those members.
bool VerbRun::startSession() {
  QString path;
  if (parser_.isSet(settingsOption_)) {
    path = parser_.value(settingsOption_);
    // Standard input is left to channel files and passwords, which useStandardStreams() keeps from
    // competing for it.
    if (path == QLatin1String("-"))
      return badUsage(QStringLiteral("--settings -: the settings are read from a file only"));
    const Done readable = checkInputFile(path);
    if (!readable.ok()) {
      return badUsage(readable.problem()
                          .within(QStringLiteral("--settings: %1 cannot be read").arg(path))
                          .text());
    }
  } else {
    const SettingsLocation where = locateSettings();
    // A doubtful default location is only a warning, whereas an unreadable file named with
    // --settings ends the run: the user asked for that one.
    if (!where.message.isEmpty()) printWarning(where.message);
    path = where.filePath;
  }
  const SettingsRead read = loadShellSettings(path, locale_);
  for (const QString& problem : read.problems) printWarning(problem);

  ShellSettings settings = read.settings;
  const bool radio = radio_ == Radio::Used;
  // The option can only switch the mode on. Without it the settings file's value stands.
  if (radio && parser_.isSet(singlePortOption_)) settings.singlePortModeCopy = 1;
  const bool takesLanguage = radio_ == Radio::Used || radio_ == Radio::FilesOnly;
  if (takesLanguage && parser_.isSet(languageOption_)) {
    bool isNumber = false;
    const int language = parser_.value(languageOption_).toInt(&isNumber);
    // "--lang en" fails on isNumber, and a number without a language file name fails on the second
    // test.
    if (!isNumber || languageBaseName(language).isEmpty()) {
      return badUsage(QStringLiteral("--lang %1: the language is 1, 2 or 3")
                          .arg(parser_.value(languageOption_)));
    }
    settings.language = language;
  }

  std::optional<Secret> password;
  if (radio && !readSecret(passwordOption_, "Q5_PASSWORD", password)) return false;
  // Done as soon as a password is in memory, before its characters are checked and before it is
  // copied into the session.
  if (password) keepOutOfCoreDumps();
  if (password && !isPasswordEntry(password->value)) {
    // Names where the password came from, not the password itself, because stderr is often kept in
    // logs.
    return badUsage(QStringLiteral("%1: a password is up to %2 of the characters 0-9, * and #")
                        .arg(password->source)
                        .arg(PasswordMaxLength));
  }

  settings_ = settings;
  password_ = password ? password->value : QString();
  session_ = newSession();
  if (!session_->languageLoaded()) {
    // Without the display words a read would save a channel file without its on/off words.
    return badUsage(QStringLiteral("the language file %1.lng is in none of %2")
                        .arg(languageBaseName(session_->shell.languageNumber()),
                             languageSearchDirs().join(QStringLiteral(", "))));
  }
  if (radio && parser_.isSet(traceOption_)) {
    session_->link.setTraceSink([](const QString& line) { printLine(stderr, line); });
  }
  return true;
}

std::optional<VerbRun::FilesInAndOut> VerbRun::filesInAndOut(const QCommandLineOption& input,
                                                             const QCommandLineOption& output,
                                                             const QString& needs) {
  FilesInAndOut files{parser_.value(input), parser_.value(output)};
  // An option that was not given and one given an empty value both read as an empty string, so one
  // test refuses both. The caller supplies the wording in needs.
  if (files.input.isEmpty() || files.output.isEmpty()) {
    badUsage(needs);
    return std::nullopt;
  }
  return files;
}

// Rebuilds the option as it is typed, from its first name: "o" becomes "-o" and "port" becomes
// "--port". The messages of useStandardStreams() use it.
VerbRun::FileArgument VerbRun::fileArgument(const QCommandLineOption& option) const {
  const QString& name = option.names().constFirst();
  return {(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name,
          parser_.value(option)};
}

// Settles who may use "-" before anything is read or written. Call it after parse(), and before
// the first printOutput(), since it may redirect those lines. At most one file may come from
// standard input and one may go to standard output.
bool VerbRun::useStandardStreams(const QList<FileArgument>& inputs,
                                 const QList<FileArgument>& outputs,
                                 const QList<QCommandLineOption>& secretOptions) {
  const auto dashes = [](const QList<FileArgument>& arguments) {
    QStringList names;
    for (const FileArgument& argument : arguments)
      if (argument.value == QLatin1String("-")) names << argument.name;
    return names;
  };
  QStringList readers = dashes(inputs);
  QList<QCommandLineOption> secrets = secretOptions;
  if (radio_ == Radio::Used) secrets << passwordOption_;
  // A file takes standard input to its end, so no password can share it. Without a file, several
  // secrets may all give "-": readSecret() takes one line for each, in the order it is called.
  const bool fileFromInput = !readers.isEmpty();
  for (const QCommandLineOption& secret : secrets) {
    if (fileFromInput && parser_.value(secret) == QLatin1String("-"))
      readers << QStringLiteral("--") + secret.names().constFirst();
  }
  if (readers.size() > 1) {
    return badUsage(QStringLiteral("%1 give -, but standard input can be read by only one of "
                                   "them; give the others a file")
                        .arg(readers.join(QStringLiteral(", "))));
  }
  const QStringList writers = dashes(outputs);
  if (writers.size() > 1) {
    return badUsage(QStringLiteral("%1 give -, but standard output can take only one file of them")
                        .arg(writers.join(QStringLiteral(", "))));
  }
  if (!writers.isEmpty() && json()) {
    return badUsage(QStringLiteral("%1 - and --json both use standard output; give %1 a file")
                        .arg(writers.constFirst()));
  }
  // From here on printOutput() writes to stderr, which leaves stdout to the file's content.
  if (!writers.isEmpty()) giveOutputToFile();
  return true;
}

bool VerbRun::openChannelFileInput(const QString& path) {
  const Result<OpenedChannelFile> opened = openChannelFile(*session_, path);
  if (!opened.ok()) return badUsage(opened.problem().text());
  // The main window says nothing of a file that Open leaves alone; here it is refused, with the
  // line that stops it.
  if (!opened->applied()) {
    // One arg() call with all values replaces the places in a single pass, so a path that contains
    // "%2" is not taken for a place to fill.
    return badUsage(QStringLiteral("%1 %2: %3")
                        .arg(shownPath(path), opened->leftAlone->where, opened->leftAlone->what));
  }
  if (!opened->commandLineNote.isEmpty())
    printWarning(QStringLiteral("%1: %2").arg(shownPath(path), opened->commandLineNote));
  return true;
}

// Each call builds an independent session from the same settings and password. Both members must
// be set before, as startSession() does.
std::unique_ptr<Session> VerbRun::newSession() const {
  auto session = std::make_unique<Session>(locale_, std::make_unique<QtSerialPortFactory>());
  session->startUp(settings_);
  session->functions.currentPassword.setText(password_);
  return session;
}

// The option wins over the environment, even with an empty value; an empty variable counts as not
// set. True with an empty secret means that none was given, which the caller must allow for. False
// comes only when standard input ended before the line, and the error is already reported.
bool VerbRun::readSecret(const QCommandLineOption& option, const char* environmentName,
                         std::optional<Secret>& secret) {
  secret.reset();
  const QString name = QStringLiteral("--") + option.names().constFirst();
  if (parser_.isSet(option)) {
    const QString value = parser_.value(option);
    if (value != QLatin1String("-")) {
      secret = Secret{value, name};
      return true;
    }
    const QString source = name + QStringLiteral(" - (standard input)");
    // The prompt on a terminal: "Password: ", "New password: ".
    QString prompt = option.names().constFirst();
    // The prompt is made from the option's name: "new-password" becomes "new password" and then
    // "New password: ".
    prompt.replace(QLatin1Char('-'), QLatin1Char(' '));
    prompt[0] = prompt.at(0).toUpper();
    const std::optional<QString> line = readInputLine(prompt + QStringLiteral(": "));
    if (!line) {
      return badUsage(
          QStringLiteral("%1: standard input ended before the line with the password").arg(source));
    }
    secret = Secret{*line, source};
    return true;
  }
  const QString fromEnvironment = qEnvironmentVariable(environmentName);
  if (!fromEnvironment.isEmpty())
    secret = Secret{fromEnvironment, QString::fromLatin1(environmentName)};
  return true;
}

// Resolves --port for a verb that talks to one radio, changing the session's shell and not the
// settings file. "3" selects port number 3, "17" and "0" are refused as numbers out of range, and
// text such as "/dev/ttyUSB0" is taken as a device.
bool VerbRun::selectPort() {
  ShellState& shell = session_->shell;
  if (parser_.values(portOption_).size() > 1)
    return badUsage(
        QStringLiteral("--port is given more than once; %1 talks to one radio").arg(verb_));
  if (parser_.isSet(portOption_)) {
    const QString value = parser_.value(portOption_);
    if (value.isEmpty()) return badUsage(QStringLiteral("--port: no port is given"));
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (isNumber && !PortMap::isPortNumber(number))
      return badUsage(QStringLiteral("--port %1: a port number is 1 to 16").arg(value));
    // A device is given to the selected number for this run only, as q5 --port-device does.
    if (isNumber)
      shell.setPortNumber(number);
    else
      shell.portMap().setRunDevice(shell.PortNumber(), value);
  }
  // Checked last because it covers every way here: no --port with no port in the settings, or a
  // number that has no device assigned.
  if (shell.portDevice().isEmpty())
    return badUsage(QStringLiteral("no port is chosen: give --port"));
  return true;
}

bool VerbRun::openPort() {
  if (!selectPort()) return false;
  const QString device = session_->shell.portDevice();
  std::unique_ptr<SerialPortDevice> port = session_->ports().create(device);
  // Taken before the move below: the link owns the device afterwards, and its failure reason is
  // still needed if opening fails.
  SerialPortDevice& opened = *port;
  session_->link.adoptPort(std::move(port));
  if (!session_->link.openPort()) {
    return stop(ExitPortFailed,
                QStringLiteral("cannot open the port: ") +
                    portFailureReason(opened.failure(), device, opened.errorString()));
  }
  return true;
}

namespace {

// Shared by the registration and the later isSet() calls, so that the two cannot drift apart in
// spelling.
const QString NoBackup = QStringLiteral("no-backup");
const QString NoVerify = QStringLiteral("no-verify");
const QString Full = QStringLiteral("full");
const QString BackupDir = QStringLiteral("backup-dir");

}  // namespace

void VerbRun::addWriteSafetyOptions() {
  // Tells runExchange() that these options exist on the parser. Without the flag it neither asks
  // for them nor sets a backup keeper.
  writeSafetyOptions_ = true;
  parser_.addOption({NoBackup, QStringLiteral("Do not read and keep the radio's blocks before "
                                              "writing; every block is written.")});
  parser_.addOption({NoVerify, QStringLiteral("Do not read the written blocks back to compare "
                                              "them with what was sent.")});
  parser_.addOption({Full, QStringLiteral("With a backup, write every block, even those the "
                                          "radio already holds.")});
  parser_.addOption({BackupDir,
                     QStringLiteral("The folder for the backup taken before writing. Default: %1")
                         .arg(defaultBackupDir()),
                     QStringLiteral("DIR")});
}

WriteSafety VerbRun::writeSafety() const {
  // The first two options are worded as refusals and are inverted here: with no option given the
  // result is {true, true, false}.
  return {!parser_.isSet(NoBackup), !parser_.isSet(NoVerify), parser_.isSet(Full)};
}

QString VerbRun::backupDir() const {
  return parser_.isSet(BackupDir) ? parser_.value(BackupDir) : defaultBackupDir();
}

void VerbRun::addFleetOptions() {
  fleetOptions_ = true;
  parser_.addOption(portsOption_);
}

// Tells the verb which path to take: selectPort() refuses a repeated --port, while fleetTargets()
// accepts it.
bool VerbRun::manyPorts() const {
  return parser_.values(portOption_).size() > 1 || parser_.isSet(portsOption_);
}

// "3" becomes a target labelled COM3 with the device that the port map holds for 3. Any other text
// serves as both label and device. The last field is false here and true for ports found by
// --ports all, where a silent port is skipped.
std::optional<FleetTarget> VerbRun::targetOf(const QString& value) {
  if (value.isEmpty()) {
    badUsage(QStringLiteral("--port: no port is given"));
    return std::nullopt;
  }
  bool isNumber = false;
  const int number = value.toInt(&isNumber);
  if (!isNumber) return FleetTarget{value, value, std::nullopt, false};
  if (!PortMap::isPortNumber(number)) {
    badUsage(QStringLiteral("--port %1: a port number is 1 to 16").arg(value));
    return std::nullopt;
  }
  return FleetTarget{QStringLiteral("COM%1").arg(number), session_->shell.portMap().device(number),
                     std::nullopt, false};
}

// Takes the targets from --ports all, else from each --port in the order given, else from the
// settings file's port. Needs startSession(). Nothing returned means that the error is already
// reported.
std::optional<QList<FleetTarget>> VerbRun::fleetTargets() {
  QList<FleetTarget> targets;
  if (parser_.isSet(portsOption_)) {
    if (parser_.value(portsOption_) != QLatin1String("all")) {
      badUsage(
          QStringLiteral("--ports %1: the only choice is all").arg(parser_.value(portsOption_)));
      return std::nullopt;
    }
    if (parser_.isSet(portOption_)) {
      badUsage(QStringLiteral("--ports all and --port exclude each other"));
      return std::nullopt;
    }
    const QList<PortState> states = probeAllPorts(session_->shell.portMap(), session_->ports());
    for (const PortState& state : states) {
      // Ports that could not be opened are passed over in silence unless none is left; then the
      // whole survey is reported below.
      if (!state.ok) continue;
      // Two port numbers may name one line: it is talked to once, on the first.
      const auto same = std::find_if(targets.cbegin(), targets.cend(), [&](const FleetTarget& t) {
        return isSameLine(t.device, state.device);
      });
      if (same != targets.cend()) {
        printWarning(QStringLiteral("COM%1: %2 is the line of %3 (%4); it is left out")
                         .arg(state.port)
                         .arg(state.device, same->port, same->device));
        continue;
      }
      targets << FleetTarget{QStringLiteral("COM%1").arg(state.port), state.device, std::nullopt,
                             true};
    }
    if (targets.isEmpty()) {
      stop(ExitPortFailed, QStringLiteral("--ports all: no port can be opened"));
      // The reason for each port goes to stderr, and the same survey goes into document_, so that
      // finish() includes it in the JSON output.
      for (const PortState& state : states) printNote(portLine(state));
      document_.insert("ports", portsJson(states));
      return std::nullopt;
    }
    return targets;
  }
  for (const QString& value : parser_.values(portOption_)) {
    const std::optional<FleetTarget> target = targetOf(value);
    if (!target) return std::nullopt;
    // Here a repeated line is an error and not a warning, since the user named both. Two exchanges
    // on one line would disturb each other.
    for (const FleetTarget& earlier : targets) {
      // Another name of the same device (a link, a path through ..) is the same line.
      if (isSameLine(earlier.device, target->device)) {
        badUsage(
            QStringLiteral("--port %1: the port %2 is named twice").arg(value, earlier.device));
        return std::nullopt;
      }
    }
    targets << *target;
  }
  if (targets.isEmpty()) {
    const QString device = session_->shell.portDevice();
    if (device.isEmpty()) {
      badUsage(QStringLiteral("no port is chosen: give --port"));
      return std::nullopt;
    }
    targets << FleetTarget{QStringLiteral("COM%1").arg(session_->shell.PortNumber()), device,
                           std::nullopt, false};
  }
  return targets;
}

std::unique_ptr<FleetExchange> VerbRun::newFleet() {
  auto fleet = std::make_unique<FleetExchange>(session_->ports());
  fleet->setSinglePortMode(session_->shell.SinglePortMode());
  if (radio_ == Radio::Used && parser_.isSet(traceOption_)) {
    // Frames of several radios may interleave, so each trace line starts with its port.
    fleet->setTraceSink([](const QString& port, const QString& line) {
      printLine(stderr, port + QStringLiteral(" ") + line);
    });
  }
  return fleet;
}

// Both public entries wrap their start call for runExchange(). The flag marks runs that change the
// radio and so end with a write summary.
bool VerbRun::exchange(ExchangeKind kind) {
  return runExchange([kind](RadioExchange& exchange) { exchange.start(kind); },
                     kind == ExchangeKind::Write);
}

bool VerbRun::restore(const QString& path, const Backup& backup, const RestoreOptions& options) {
  // Capturing by reference is enough, because runExchange() does not return before the exchange
  // has ended.
  return runExchange([&](RadioExchange& exchange) { exchange.startRestore(path, backup, options); },
                     true);
}

// Runs one exchange to its end in a local event loop and returns true only if it succeeded and no
// stop signal came. The callbacks hold references to the locals, so these are declared before
// stopSignals, which is destroyed first and takes its handlers away while they still exist.
bool VerbRun::runExchange(const std::function<void(RadioExchange&)>& start, bool writes) {
  RadioExchange exchange(*session_);
  if (writeSafetyOptions_) {
    exchange.setWriteSafety(writeSafety());
    exchange.setBackupKeeper(backupKeeper(*session_, backupDir()));
  }
  ProgressBar bar;
  // Trace lines go to stderr as well and would break up the bar.
  if (stderrIsTerminal() && !parser_.isSet(traceOption_)) {
    QObject::connect(&exchange, &RadioExchange::progressChanged,
                     [&bar](int value, int maximum) { bar.show(value, maximum); });
  }
  ExchangeResult result;
  bool done = false;
  QEventLoop loop;
  QObject::connect(&exchange, &RadioExchange::finished, &loop, [&](const ExchangeResult& ended) {
    result = ended;
    done = true;
    loop.quit();
  });
  // Installed before start(), so that a signal during the start is caught too. The callback only
  // asks the exchange to stop; the finished signal still ends the loop, after the end frame.
  const StopSignals stopSignals([&] {
    bar.finish();
    printWarning(QStringLiteral("stopping after the current block; the end frame follows"));
    exchange.stop();
  });
  start(exchange);
  // The exchange may finish inside start(). A quit() before exec() has no effect, so entering the
  // loop then would wait for ever.
  if (!done) loop.exec();
  bar.finish();
  lastExchange_ = result;
  // Printed after bar.finish(), so that the notes do not land on the bar's line.
  for (const QString& note : result.notes) printWarning(note);
  if (result.ok && writes) printLine(stderr, writeSummary(result));
  // Checked before result.ok: a signal that arrives as the exchange completes still ends the run,
  // so the verb does not go on to its next step. SIGINT is number 2, which gives exit code 128 + 2
  // = 130.
  if (stopSignals.received() != 0) {
    const QString ended =
        result.ok ? QStringLiteral("the %1 had ended; nothing after it was done").arg(verb_)
                  : result.message;
    return stop(
        stopSignals.exitCode(),
        QStringLiteral("%1 stopped by %2: %3").arg(verb_, stopSignals.receivedName(), ended));
  }
  if (result.ok) return true;

  const int code = exitCodeOf(result);
  return stop(code, QStringLiteral("%1 failed: %2").arg(verb_, result.message));
}

void printDeviceInfo(Session& session) {
  const DeviceInfo& info = session.deviceInfo;
  // A field that no exchange filled shows dashes, which would read as a radio without a band.
  const auto shown = [](const TextSetting& field) {
    // "---" has 3 dashes in 3 characters and counts as not read. "A-B" is shown as it is, and so
    // is an empty field, which the first test keeps from matching as 0 of 0.
    const bool dashes =
        !field.text().isEmpty() && field.text().count(QLatin1Char('-')) == field.text().size();
    return dashes ? QStringLiteral("not read (q5ctl read reads it)") : field.text();
  };
  // The model is the one the radio's identifier selected; the band is shown once read.
  const QList<std::pair<const char*, QString>> fields = {
      {"Model", session.shell.modelList.text()},
      {"Band", shown(info.band)},
      {"Administrator", withControlsEscaped(info.administrator.text())},
      {"Sales date", info.saleDate.text()},
      {"Factory date", info.productionDate.text()},
      {"User", withControlsEscaped(info.storedUserName.text())},
  };
  // The width -14 pads on the right to the longest label, "Administrator:", so the values line up.
  // The value is filled in last, so a % in a text stored in the radio is not taken for a place to
  // fill.
  for (const auto& [label, value] : fields)
    printOutput(QStringLiteral("%1 %2").arg(QLatin1String(label) + ':', -14).arg(value));
}

}  // namespace q5::cli
