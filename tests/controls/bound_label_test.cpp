// The caption label of an edit: where each layout puts it, wrapping, its text, and its life
// beside the control and the form.
#include "app/framework/form.h"
#include "app/framework/form_reader.h"
#include "controls/s_edit.h"
#include "controls/skinned_classes.h"
#include "tests/framework/support/framework_fixture.h"

#include <memory>

namespace kalvo {
namespace {

class BoundLabelTest : public test::FrameworkTest {
protected:
    // Each test gets a fresh form: Edit1 at left 200, top 100, 120 by 21, with an active bound
    // label captioned "Folder:" and indented by 3.
    void SetUp() override {
        RegisterSkinnedClasses();
        form_.reset(new TForm(&app));
        THandlers handlers;
        ReadFormText(*form_,
                     "object Form1 : TForm {\n    Width = 500\n    Height = 300\n"
                     "    object Edit1 : TsEdit {\n        Left = 200\n        Top = 100\n"
                     "        Width = 120\n        Height = 21\n"
                     "        BoundLabel.Active = true\n        BoundLabel.Caption = \"Folder:\"\n"
                     "        BoundLabel.Indent = 3\n    }\n}\n",
                     "bound.form", handlers);
        // The FindComponent result is cast by name. If the definition changes, edit_ becomes null
        // and the tests crash rather than fail.
        edit_ = dynamic_cast<TsEdit*>(form_->FindComponent("Edit1"));
    }

    std::unique_ptr<TForm> form_;
    TsEdit* edit_ = nullptr;
};

TEST_F(BoundLabelTest, EachLayoutPutsTheLabelInItsPlace) {
    TsEditLabel* label = edit_->BoundLabel.Label();
    ASSERT_NE(label, nullptr);
    // The label is named after its edit plus "Label" and shares the edit's parent.
    EXPECT_EQ(label->Name(), "Edit1Label");
    EXPECT_EQ(label->Text(), L"Folder:");
    EXPECT_EQ(label->Parent(), edit_->Parent());
    EXPECT_EQ(label->FocusControl, edit_);
    const int w = label->Width();
    const int h = label->Height();
    struct Case {
        TsCaptionLayout layout;
        int left, top;
        TAlignment alignment;
    };
    // Worked expectations: with sclLeft the label's right edge sits 3 + 4 = 7 pixels left of x=200
    // and it is centred on the 21-pixel height. Top layouts put the label's bottom 3 pixels above
    // y=100. With sclTopCenter, left is 200 + (120 - w) / 2.
    const Case cases[] = {
        {sclLeft, 200 - 3 - 4 - w, 100 + (21 - h) / 2, taLeftJustify},
        {sclTopLeft, 200, 100 - 3 - h, taLeftJustify},
        {sclTopCenter, 200 + (120 - w) / 2, 100 - 3 - h, taCenter},
        {sclTopRight, 200 + 120 - w, 100 - 3 - h, taRightJustify},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        // SCOPED_TRACE tags a failure with the layout's number, because all four cases share one
        // test.
        edit_->BoundLabel.SetLayout(c.layout);
        EXPECT_EQ(label->Left(), c.left);
        EXPECT_EQ(label->Top(), c.top);
        EXPECT_EQ(label->Alignment(), c.alignment);
    }
    // The label follows the control.
    edit_->SetBounds(220, 150, 120, 21);
    // The last layout set in the loop, sclTopRight, still holds. Moving the edit to 220, 150 gives
    // left 220 + 120 - w and top 150 - 3 - h.
    EXPECT_EQ(label->Left(), 220 + 120 - w);
    EXPECT_EQ(label->Top(), 150 - 3 - h);
}

TEST_F(BoundLabelTest, MaxWidthWrapsAndTheCaptionDefaultsToTheName) {
    TsEditLabel* label = edit_->BoundLabel.Label();
    edit_->BoundLabel.SetCaption(L"A caption far too long to stand on one line of sixty pixels");
    // A maximum width fixes the label at 60 pixels and turns word wrap on and auto-size off, so
    // the long caption breaks into lines.
    edit_->BoundLabel.SetMaxWidth(60);
    EXPECT_EQ(label->Width(), 60);
    EXPECT_TRUE(label->WordWrap());
    EXPECT_FALSE(label->AutoSize());
    // 26 pixels marks the height a single line cannot reach.
    EXPECT_GT(label->Height(), 2 * 13) << "several lines";
    edit_->BoundLabel.SetCaption(L"");
    // An empty caption falls back to the edit's name.
    EXPECT_EQ(label->Text(), L"Edit1");
}

TEST_F(BoundLabelTest, TheLabelShowsWithTheControlAndGoesWithIt) {
    TsEditLabel* label = edit_->BoundLabel.Label();
    edit_->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    edit_->SetVisible(true);
    // Visibility follows the edit, and so does the enabled state. A disabled edit keeps its label
    // shown but disabled.
    edit_->SetEnabled(false);
    EXPECT_TRUE(label->Visible());
    EXPECT_FALSE(label->Enabled());
    // Deactivating destroys the label and takes it out of the form's components, so the name
    // lookup finds nothing.
    edit_->BoundLabel.SetActive(false);
    EXPECT_EQ(edit_->BoundLabel.Label(), nullptr);
    EXPECT_EQ(form_->FindComponent("Edit1Label"), nullptr);
    // Made again, then the form goes with both: the label first, as it was made last.
    edit_->BoundLabel.SetActive(true);
    ASSERT_NE(form_->FindComponent("Edit1Label"), nullptr);
    // Passes when destroying the form with both the edit and the recreated label completes without
    // a crash.
    form_.reset();
}

TEST_F(BoundLabelTest, AClickOnTheLabelFocusesTheControl) {
    // Showing the form and pumping messages gives the label and edit their windows before the
    // click is sent.
    form_->Show();
    test::PumpMessages();
    TsEditLabel* label = edit_->BoundLabel.Label();
    // The press and release are sent straight to the label at client point 2, 2. The label's
    // FocusControl is the edit, as the first test checks.
    label->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    label->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    test::PumpMessages();
    EXPECT_TRUE(edit_->Focused());
}

} // namespace
} // namespace kalvo
