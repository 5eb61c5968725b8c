// A Qt window and nothing else, the launcher's memory figure's anchor.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication::setApplicationName(QStringLiteral("TBareWindow"));
    QApplication app(argc, argv);
    QWidget window;
    window.resize(784, 544);
    window.show();
    return app.exec();
}
