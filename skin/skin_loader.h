// Loading a skin into a model: the masks, the patterns and the section records, in three
// passes over the options file (or over an unpacked stored skin).
#pragma once

#include "skin/options_file.h"
#include "skin/skin_files.h"
#include "skin/skin_model.h"
#include "skin/skin_package.h"
#include "skin/skin_sources.h"
#include "skin/stored_skins.h"

#include <functional>
#include <string>
#include <vector>

namespace kalvo {

// The version above which a skin's format is newer than this loader knows.
constexpr double NewestSkinVersion = 6.29;
// The information for a skin of a newer format; the load goes on.
extern const char* const NewerSkinVersionMessage;

// What the manager passes with every load besides the skin itself.
struct TSkinLoadOptions {
    // Receives the information for a newer skin version and the warning for data that is
    // not a package.
    TSkinWarning Inform;
    // The manager's CommonSections lines.
    std::vector<std::string> CommonSections;
    // Applied to the model once the section records and the common sections are read,
    // before the masks are bound to the sections: the manager's hue and saturation
    // adjustment (skin/skin_adjustment.h), or none.
    std::function<void(TsSkinModel&)> Adjust;
    // The manager the masks belong to.
    const void* OwnerManager = nullptr;
};

// The skin to load, with what the manager passes along (TSkinLoadOptions).
struct TSkinLoadSource : TSkinLoadOptions {
    // The options text; null loads a skin without options (defaults, no sections).
    const TsOptionsFile* Options = nullptr;
    // The pictures of a packed skin; null for a folder skin.
    const TacSkinConvertor* Package = nullptr;
    // The pictures of a folder skin: names without ":" are taken relative to SkinFolder.
    const ISkinFiles* Files = nullptr;
    std::string SkinFolder;
    // An unpacked stored skin: used instead of Options, Package and Files.
    const TsStoredSkin* Stored = nullptr;
};

// Builds a new model from `source` and, only when that succeeded, puts it in place of
// `model` (SkinData.Active stays false: the manager sets it). An error (EConvertError from a
// strict integer or a mask descriptor) leaves `model` as it was. A picture that cannot be
// read or decoded counts as missing and a GRADIENTDATA or HOTGRADIENTDATA list holding a word
// that is not a number gives no steps; the rest of the skin loads.
void LoadSkin(TsSkinModel& model, const TSkinLoadSource& source);

// The skin in a package file. SkinData.SkinFolder becomes `skin_folder`: for the manager the
// full skin directory with "\" (FindSkinSource gives it), not the folder the file was found
// in. Returns false, leaving `model`, when the file is missing or is not a package (Inform
// told the user). Throws ESkinPackageError for a package that is damaged or cannot be read,
// and the errors of LoadSkin.
bool LoadSkinPackageFile(TsSkinModel& model, const ISkinFiles& files, const std::string& file,
                         const std::string& skin_folder, const TSkinLoadOptions& options = {});
// The skin in a package held in memory (an internal skin's Data); SkinFolder becomes
// `skin_folder` (empty for an internal skin). Returns false, leaving `model`, when the data is
// not a package (Inform told the user); throws as LoadSkinPackageFile.
bool LoadSkinPackageData(TsSkinModel& model, const TMemoryStream& data,
                         const std::string& skin_folder, const TSkinLoadOptions& options = {});
// The skin in a folder holding Options.dat and the pictures; SkinFolder is `folder` with
// "\" appended. Returns false, leaving `model`, when the folder has no Options.dat; throws
// the file system's error (std::runtime_error) when Options.dat cannot be read, and the
// errors of LoadSkin.
bool LoadSkinFolder(TsSkinModel& model, const ISkinFiles& files, const std::string& folder,
                    const TSkinLoadOptions& options = {});

// The skin FindSkinSource found: a packed file or a skin folder with the SkinFolder found
// for it, or the internal skin `found.InternalIndex` of `internal` (packed or unpacked, with
// an empty SkinFolder). Returns false, leaving `model`, when there is no source (Kind None,
// or an index outside `internal`) or the source turned out to hold no skin; throws as the
// loaders above.
bool LoadFoundSkin(TsSkinModel& model, const ISkinFiles& files, const TSkinSource& found,
                   const TsStoredSkins& internal, const TSkinLoadOptions& options = {});

} // namespace kalvo
