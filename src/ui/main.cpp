#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Q5"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Q5"));
  window.showMaximized();
  return app.exec();
}
