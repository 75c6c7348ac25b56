#pragma once

#include "DialogPort.h"
#include "ParzelloMain.h"

#include <QList>
#include <QQueue>

// Answers the window's dialogs from queues and records what was asked.
class FakeDialogs : public DialogPort {
public:
    struct Shown {
        Message message;
        ButtonTexts texts;
    };
    QList<Shown> messages;
    QQueue<Answer> answers;                       // Yes/No answers, the default button's when empty; Ok/Extra for a notice with an extra button, Ok when empty
    QQueue<std::optional<qint64>> numbers;        // cancel when empty
    QList<NumberRequest> numberRequests;
    QList<FileRequest> fileRequests;
    QQueue<std::optional<QString>> chosenFiles;   // cancel when empty
    QQueue<std::optional<QString>> chosenFolders; // cancel when empty
    QStringList asked;                            // "message: text" and "file: title", in order

    Answer showMessage(QWidget*, const Message& message, const ButtonTexts& texts) override
    {
        messages.append({message, texts});
        asked << "message: " + message.text;
        if (message.buttons == Buttons::Ok)
            return message.extraButton.isEmpty() || answers.isEmpty() ? Answer::Ok : answers.dequeue();
        if (!answers.isEmpty())
            return answers.dequeue();
        return message.defaultButton == Message::DefaultButton::No ? Answer::No : Answer::Yes;
    }
    std::optional<QString> chooseFile(QWidget*, const FileRequest& request) override
    {
        fileRequests.append(request);
        asked << "file: " + request.title;
        return chosenFiles.isEmpty() ? std::nullopt : chosenFiles.dequeue();
    }

    std::optional<QString> chooseFolder(QWidget*, const QString& title, const QString&) override
    {
        asked << "folder: " + title;
        return chosenFolders.isEmpty() ? std::nullopt : chosenFolders.dequeue();
    }

    std::optional<qint64> askNumber(QWidget*, const NumberRequest& request) override
    {
        asked << "number: " + request.label;
        numberRequests.append(request);
        return numbers.isEmpty() ? std::nullopt : numbers.dequeue();
    }

    QStringList texts() const
    {
        QStringList list;
        for (const Shown& s : messages)
            list << s.message.text;
        return list;
    }
};

// Records what the window asks of the desktop at the end of a run.
class RecordingDesktop : public DesktopSignals {
public:
    QStringList openedFolders;
    QStringList notifications; // "title: text"
    void openFolder(const QString& folder) override { openedFolders << folder; }
    void notify(QWidget*, const QString& title, const QString& text) override { notifications << title + ": " + text; }
};

// A window whose dialogs are answered by a FakeDialogs it owns.
inline FakeDialogs* fakeDialogsFor(ParzelloMain& window)
{
    auto fake = std::make_unique<FakeDialogs>();
    FakeDialogs* raw = fake.get();
    window.setDialogPort(std::move(fake));
    return raw;
}

template <typename T>
T* control(QWidget& window, const char* name)
{
    return window.findChild<T*>(QString::fromLatin1(name));
}
