/*
 * Builds TsProgressBar's class information once, as a creatable class derived from TProgressBar's
 * with the skin-data properties published on top.
 */
#include "controls/s_progress_bar.h"

#include "app/framework/class_info.h"

namespace kalvo {

const TClassInfo& TsProgressBar::StaticClassInfo() {
    static const TClassInfo info =
        PublishSkinData(
            TClassBuilder<TsProgressBar>("TsProgressBar", &TProgressBar::StaticClassInfo())
                .Creatable())
            .Build();
    return info;
}

} // namespace kalvo
