// The part size presets: a menu right of the unit list that fills in the
// size and unit as the user would type and pick them.
#include "ParzelloMain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {
struct Preset {
    const char* key;
    int megabytes;
};
// FAT32's largest file is 4 GiB - 1 byte: 4095 MB is the most that fits.
constexpr Preset Presets[] = {{"IDS_50", 4095}, {"IDS_51", 700}, {"IDS_52", 4482}, {"IDS_53", 20}};
constexpr int MegabyteUnit = 2;
}

void ParzelloMain::buildPresets()
{
    auto* menu = new QMenu(ToolButtonPRESET);
    menu->setObjectName(QStringLiteral("MenuPRESET"));
    for (const Preset& preset : Presets) {
        QAction* action = menu->addAction(QString());
        action->setData(preset.megabytes);
        connect(action, &QAction::triggered, this, [this, mb = preset.megabytes] { PresetChosen(mb); });
    }
    ToolButtonPRESET->setMenu(menu);
    ToolButtonPRESET->setPopupMode(QToolButton::InstantPopup);
}

void ParzelloMain::translatePresets()
{
    const QList<QAction*> actions = ToolButtonPRESET->menu()->actions();
    for (qsizetype i = 0; i < actions.size(); ++i)
        actions[i]->setText(GetTextOrDefault(QString::fromLatin1(Presets[i].key)));
}

void ParzelloMain::PresetChosen(int megabytes)
{
    if (isRunning())
        return;
    ComboBoxBYTE->setCurrentIndex(MegabyteUnit);
    ComboBoxBYTEChange();
    EditMAX->setText(QString::number(megabytes));
}
