#pragma once

#include "Notice.h"
#include "PageHost.h"

#include <QObject>
#include <QString>
#include <optional>

class Anchors;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// A page's target folder under its file field: a label, the field and its
// "...". Empty means beside the source (split) or beside the parts (join).
// The field is remembered per page as the user changes it.
class TargetFolderField : public QObject {
public:
    struct Names {
        const char* label;
        const char* edit;
        const char* button;
        Text placeholder; // "beside the source" / "beside the parts"
    };
    TargetFolderField(QWidget* page, Anchors& anchors, int top, const Names& names, PageHost& host, PageHost::Page which);

    QLineEdit* edit() const { return m_edit; }
    QPushButton* button() const { return m_button; }
    // The folder runs write into: the field's text without surrounding blanks.
    QString folder() const;
    void setFolder(const QString& folder);
    void setLocked(bool locked);
    void retranslate();

private:
    QString text(Text key) const;
    void chooseFolder();

    PageHost& m_host;
    PageHost::Page m_page;
    Text m_placeholder;
    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_button = nullptr;
};
