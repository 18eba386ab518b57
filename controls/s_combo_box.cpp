/*
 * Registers TsComboBox's class information once, as a creatable class derived from TComboBox's
 * that also publishes its skin data.
 */
#include "controls/s_combo_box.h"

#include "app/framework/class_info.h"

namespace kalvo {

const TClassInfo& TsComboBox::StaticClassInfo() {
    static const TClassInfo info =
        PublishSkinData(
            TClassBuilder<TsComboBox>("TsComboBox", &TComboBox::StaticClassInfo()).Creatable())
            .Build();
    return info;
}

} // namespace kalvo
