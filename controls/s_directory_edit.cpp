/*
 * Lets the user pick a folder through the BrowseForFolder callback, rooted at Root. The browser
 * starts in the typed folder when that folder exists, and otherwise in InitialDir. The chosen
 * folder is written back as both InitialDir and the text.
 */
#include "controls/s_directory_edit.h"

#include "app/framework/class_info.h"

namespace kalvo {

namespace {

bool IsExistingFolder(const std::wstring& path) {
    // An empty path never counts as a folder, so the browser then starts from InitialDir.
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

TsDirectoryEdit::TsDirectoryEdit(TComponent* owner) : TsCustomComboEdit(owner, ckDirectoryEdit) {
    // Typed paths end at 255 characters; the program's own text is not cut.
    SetMaxLength(255);
}

void TsDirectoryEdit::ButtonAction() {
    // Without a callback the button does nothing beyond OnButtonClick.
    if (!BrowseForFolder)
        return;
    TFolderBrowseRequest request;
    // The dialog is owned by the top-level window that holds the box, but only once the box has a
    // window.
    if (HandleAllocated())
        request.Owner = GetAncestor(Handle(), GA_ROOT);
    request.Root = root_;
    const std::wstring text = Text();
    request.InitialFolder = IsExistingFolder(text) ? text : initial_dir_;
    const std::optional<std::wstring> folder = BrowseForFolder(request);
    // A cancelled or empty choice leaves both the text and InitialDir as they were.
    if (!folder || folder->empty())
        return;
    // InitialDir first: OnChange handlers see both up to date.
    initial_dir_ = *folder;
    SetText(*folder);
    // Focus returns to the box only when its window exists and is visible and enabled.
    if (HWND window = WindowHandle(); window && IsWindowVisible(window) && IsWindowEnabled(window))
        SetFocus();
}

const TClassInfo& TsDirectoryEdit::StaticClassInfo() {
    using E = TsDirectoryEdit;
    static const TClassInfo info =
        TClassBuilder<E>("TsDirectoryEdit", &TsCustomComboEdit::StaticClassInfo())
            .Creatable()
            .String("Root", &E::Root, &E::SetRoot)
            .String("InitialDir", &E::InitialDir, &E::SetInitialDir)
            .Build();
    return info;
}

} // namespace kalvo
