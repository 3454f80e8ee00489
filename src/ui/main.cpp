#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QFileInfo>
#include <QScreen>
#include <chrono>
#include <cstdio>

#include "MainForm.h"
#include "Platform.h"
#include "QtTexts.h"
#include "Resources.h"
#include "base/ProgramVersion.h"
#include "controls/SystemLocale.h"
#include "link/QtSerialPortDevice.h"
#include "session/Session.h"
#include "settings/SettingsLocation.h"

namespace {

// With Q5_SHOWN_CLOCK set, prints the wall clock in nanoseconds once, when the main window is
// first painted, so bench/startup can time the start.
class ShownClock : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      using namespace std::chrono;
      const auto now = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
      std::printf("%lld\n", static_cast<long long>(now.count()));
      std::fflush(stdout);
      watched->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }
};

// The options and the file that q5 takes.
struct StartOptions {
  QCommandLineParser parser;
  const QCommandLineOption portDevice{
      QStringLiteral("port-device"),
      QStringLiteral("Use PATH as port N for this run only (repeatable), e.g. 1=/dev/pts/3."),
      QStringLiteral("N=PATH")};

  StartOptions() {
    parser.setApplicationDescription(QStringLiteral("Programming software for the radio"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(portDevice);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A channel file (*.tr19) to open at the start."),
                                 QStringLiteral("[FILE]"));
  }
};

// Whether the arguments ask for the help or the version, which q5 gives without a display.
bool asksForHelpOrVersion(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    if (argument == "--") break;
    for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
      if (argument == option) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setApplicationName(QStringLiteral("Q5"));
  QCoreApplication::setApplicationVersion(q5::programVersion());
  StartOptions options;
  if (asksForHelpOrVersion(argc, argv)) {
    // Prints the help or the version and ends the program.
    QCoreApplication app(argc, argv);
    options.parser.process(app);
  }

  QApplication app(argc, argv);
  QApplication::setWindowIcon(q5::programIcon());
  // The desktop finds the program's .desktop file and icon by this name (the Wayland app id).
  QGuiApplication::setDesktopFileName(QStringLiteral(Q5_APP_ID));
  options.parser.process(app);
  const QStringList files = options.parser.positionalArguments();
  if (files.size() > 1) {
    std::fprintf(stderr, "q5: give at most one channel file (%lld given)\n",
                 static_cast<long long>(files.size()));
    return 2;
  }

  q5::HostLocale locale;
  q5::Session session(locale, std::make_unique<q5::QtSerialPortFactory>());
  for (const QString& value : options.parser.values(options.portDevice)) {
    const q5::Result<q5::PortDeviceArgument> argument = q5::parsePortDeviceArgument(value);
    if (!argument.ok()) {
      // An option's problem reads as a line of its own, without a full stop.
      std::fprintf(stderr, "q5: %s: %s\n", qPrintable(argument.problem().where),
                   qPrintable(argument.problem().what));
      return 2;
    }
    session.shell.portMap().setRunDevice(argument->port, argument->device);
  }

  // Qt's own texts (message box buttons, file dialogs) follow the language the session applies.
  q5::QtTexts qtTexts(session);

  const q5::SettingsLocation settings = q5::locateSettings();
  if (!settings.message.isEmpty()) std::fprintf(stderr, "q5: %s\n", qPrintable(settings.message));

  // The windows are built with their design's captions, which start-up replaces with the
  // language's. Until then no other font stands in for a character the usual font lacks, so the
  // design's Chinese loads no Chinese font (a large one) that an English start never needs.
  const QFont usualFont = QApplication::font();
  QFont designFont = usualFont;
  designFont.setStyleStrategy(QFont::NoFontMerging);
  QApplication::setFont(designFont);
  q5::TMainForm window(session, settings.filePath);
  q5::closeOnTerminationSignals(window);
  // The desktop session may end the program without closing its window.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &q5::TMainForm::writeSettings);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window.setGeometry(screen->availableGeometry());
  if (qEnvironmentVariableIsSet("Q5_SHOWN_CLOCK"))
    window.installEventFilter(new ShownClock(&window));
  window.FormShow();
  QApplication::setFont(usualFont);
  // Opened once the window shows, so that a message about the file stands over it.
  if (!files.isEmpty()) {
    const QString path = QFileInfo(files.constFirst()).absoluteFilePath();
    QMetaObject::invokeMethod(
        &window, [&window, path] { window.openFile(path); }, Qt::QueuedConnection);
  }
  window.showMaximized();
  return app.exec();
}
