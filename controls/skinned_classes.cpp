/*
 * Makes the skinned controls, the skin manager and the skin provider known to the framework's
 * class registry, next to its standard classes, in one call.
 */
#include "controls/skinned_classes.h"

#include "app/framework/class_info.h"
#include "app/framework/standard_classes.h"
#include "controls/s_button.h"
#include "controls/s_check_box.h"
#include "controls/s_combo_box.h"
#include "controls/s_directory_edit.h"
#include "controls/s_edit.h"
#include "controls/s_group_box.h"
#include "controls/s_label.h"
#include "controls/s_memo.h"
#include "controls/s_panel.h"
#include "controls/s_progress_bar.h"
#include "controls/s_radio_button.h"
#include "controls/s_speed_button.h"
#include "skin/skin_manager_win32.h"
#include "controls/s_skin_provider.h"

namespace kalvo {

void RegisterSkinnedClasses() {
    // The framework's standard classes are registered first, so the skinned classes come after
    // them in the same registry.
    RegisterStandardClasses();
    // Each of these fourteen class infos is passed once to RegisterComponentClass; the list holds
    // pointers because StaticClassInfo returns a reference.
    for (const TClassInfo* info : {
             &TsButton::StaticClassInfo(),
             &TsCheckBox::StaticClassInfo(),
             &TsComboBox::StaticClassInfo(),
             &TsDirectoryEdit::StaticClassInfo(),
             &TsEdit::StaticClassInfo(),
             &TsGroupBox::StaticClassInfo(),
             &TsLabel::StaticClassInfo(),
             &TsMemo::StaticClassInfo(),
             &TsPanel::StaticClassInfo(),
             &TsProgressBar::StaticClassInfo(),
             &TsRadioButton::StaticClassInfo(),
             &TsSkinManager::StaticClassInfo(),
             &TsSkinProvider::StaticClassInfo(),
             &TsSpeedButton::StaticClassInfo(),
         })
        RegisterComponentClass(*info);
}

} // namespace kalvo
