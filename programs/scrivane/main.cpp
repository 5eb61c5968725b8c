#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    // The class part of the X11 WM_CLASS is the application name; set it
    // before the first window exists so the launcher can find the window.
    QApplication::setApplicationName(QStringLiteral("TRtfMain"));
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("RTF Editor"));
    window.resize(900, 640);
    window.show();
    return app.exec();
}
