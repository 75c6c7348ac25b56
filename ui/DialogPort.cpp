#include "DialogPort.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

DialogPort::Answer QtDialogPort::showMessage(QWidget* parent, const Message& message, const ButtonTexts& texts)
{
    QMessageBox box(parent);
    // Texts hold file names: shown as spelled, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    box.setWindowTitle(message.caption);
    switch (message.icon) {
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    }
    if (message.buttons == Buttons::YesNo) {
        QPushButton* yes = box.addButton(texts.yes, QMessageBox::YesRole);
        QPushButton* no = box.addButton(texts.no, QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? Answer::Yes : Answer::No;
    }
    box.setDefaultButton(box.addButton(texts.ok, QMessageBox::AcceptRole));
    box.exec();
    return Answer::Ok;
}

std::optional<QString> QtDialogPort::chooseFile(QWidget* parent, const FileRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.filter.isEmpty())
        dialog.setNameFilter(qtNameFilter(request.filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

QString qtNameFilter(const QString& filter)
{
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return filter;
    return filter.left(bar) + QStringLiteral(" (") + filter.mid(bar + 1) + QStringLiteral(")");
}
