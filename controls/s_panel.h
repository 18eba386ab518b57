// TsPanel: the skinned panel. It keeps TPanel's behaviour and, while its skin section exists,
// paints its section over the background its parent shows it: from a cached picture when the
// background is more than one colour (a gradient, a texture, a transparent section over a
// picture), directly otherwise. As a container it passes the skin commands on to its children
// and serves them its picture as their background. Without a skin it paints as TPanel.
#pragma once

#include "app/framework/controls/panel.h"
#include "controls/skinned_control.h"

#include <functional>

namespace kalvo {

class TsPanel : public TsSkinned<TPanel> {
public:
    explicit TsPanel(TComponent* owner) : TsSkinned(owner, ckPanel) {}
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Called after the panel's own painting, with the DC painted on.
    std::function<void(TComponent* sender, HDC dc)> OnPaint;

protected:
    void WndProc(TMessage& message) override;

private:
    bool Cached() const;
    // Paints the section, the caption and OnPaint into the cache.
    void RebuildCache();
    void PaintSkinned(HDC dc);
    void PaintCaption(HDC dc, RECT rect);
    bool HandleCommand(TMessage& message);
};

} // namespace kalvo
