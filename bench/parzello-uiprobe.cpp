// Splits a file through the real window (offscreen) and reports the longest
// gap between ticks of a 10 ms timer on the UI thread: how long the window
// could not repaint or react.
//
//   QT_QPA_PLATFORM=offscreen parzello-uiprobe [--size BYTES]
#include "ParzelloMain.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {
class AnswerOk : public DialogPort {
public:
    std::optional<QString> next;
    QStringList shown;
    Answer showMessage(QWidget*, const Message& m, const ButtonTexts&) override
    {
        shown << m.text;
        return Answer::Ok;
    }
    std::optional<QString> chooseFile(QWidget*, const FileRequest&) override { return std::exchange(next, {}); }
    std::optional<qint64> askNumber(QWidget*, const NumberRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(QWidget*, const QString&, const QString&) override { return std::nullopt; }
};
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf("--size");
    const qint64 size = at >= 0 && at + 1 < args.size() ? args[at + 1].toLongLong() : (1LL << 30);

    QTemporaryDir dir;
    const QString source = dir.filePath("probe.bin");
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        QByteArray block(8 << 20, Qt::Uninitialized);
        for (qint64 left = size; left > 0; left -= block.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block.constData(), std::min<qint64>(left, block.size()));
        }
    }

    ParzelloMain window;
    auto port = std::make_unique<AnswerOk>();
    AnswerOk* dialogs = port.get();
    window.setDialogPort(std::move(port));
    window.show();
    // The first paint of a new window (fonts, glyph caches) is start-up, not
    // a stall of a run: let it happen before the clock starts.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        app.processEvents(QEventLoop::AllEvents, 50);
    dialogs->next = source;
    window.findChild<QPushButton*>("ButtonFNT")->click();
    auto* units = window.findChild<QComboBox*>("ComboBoxBYTE");
    units->setCurrentIndex(2);
    emit units->activated(2);
    window.findChild<QLineEdit*>("EditMAX")->setText("10");

    QElapsedTimer clock, gap;
    qint64 longest = 0;
    int ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        longest = std::max(longest, gap.restart());
        ++ticks;
        if (!window.isRunning() && !dialogs->shown.isEmpty())
            app.quit();
    });
    clock.start();
    gap.start();
    timer.start(10);
    window.findChild<QToolButton*>("ToolButtonGOS")->click();
    app.exec();
    std::printf("split of %lld bytes through the window: %.2f s, %d timer ticks, longest gap %lld ms (goal <= 16, one frame)\n",
                size, clock.elapsed() / 1000.0, ticks, longest);
    std::printf("notice: %s\n", qPrintable(dialogs->shown.join(" / ")));
    return 0;
}
