#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veskar"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Veskar"));
    window.resize(960, 600);
    window.show();
    return app.exec();
}
