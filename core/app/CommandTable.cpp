/*
 * Holds the program's command declarations as constexpr tables: menus, popup menus, menu items,
 * tool-bar buttons and colour-panel buttons. Each row gives an object name and a caption or hint.
 * Items and buttons also carry a numeric tag, flags, an enable rule and an optional handler name.
 * The span accessors expose the tables to CommandStates and the rest of the core, and findMenuItem
 * and findButton look a single row up by name. CommandStates builds its names only from these
 * tables, so a name not declared here makes its lookups throw.
 */
#include "core/app/CommandTable.h"

#include <array>
#include <cstring>

namespace q24 {
namespace {

using R = EnableRule;
// S means the rule keeps whatever state the command has.
constexpr R S = R::Static;
// P enables a command only while at least one page is open.
constexpr R P = R::WithPage;
// P2 needs at least two pages, as enabledFor in CommandStates applies it.
constexpr R P2 = R::WithTwoPages;

// Rows read name, caption, parent menu, rule. A nullptr parent makes a top-level menu, and a named
// parent nests it as a submenu. Edit, Image and Miscellaneous need a page and Images needs two, so
// each of those menus is disabled as a whole until then.
constexpr MenuDecl kMenus[] = {
    {"FileMenu", "&File", nullptr, S},
    {"EditMenu", "&Edit", nullptr, P},
    {"ImageMenu", "&Image", nullptr, P},
    {"SettingsMenu", "&Settings", nullptr, S},
    {"ViewMenu", "&View", nullptr, S},
    {"ImagesMenu", "Images", nullptr, P2},
    {"MiscMenu", "Miscellaneous", nullptr, P},
    {"HelpMenu", "&Help", nullptr, S},
    {"MRUList", "Reopen", "FileMenu", S},
    {"PasteMenu", "Paste image from clipboard", "EditMenu", S},
    {"ImportMaskSep", "Import mask - single channel", "EditMenu", S},
    {"QPI_item", "QPI type plug-ins", "MiscMenu", S},
    {"QPV_item", "QPV type plug-ins", "MiscMenu", S},
};

// Every separator is named "-" with tag 0 and a Static rule, so separators cannot be told apart by
// name. CommandStates skips them, and findMenuItem("-") returns only the first.
#define SEP(menu) \
  { "-", "", "", 0, menu, kNoFlags, S, nullptr }

// Rows read name, caption, shortcut, tag, parent menu, flags, rule and handler name; the parent
// may be a submenu such as PasteMenu or a popup such as PMenu12. Tags are not unique: 204 appears
// on both Script1 and StShapesItem and many rows use 0, so lookups go by name. Static rows flagged
// kStartsDisabled, such as MaskTile and both plug-in browse rows, stay disabled whatever the page
// count. Each radio group starts with exactly one checked row.
constexpr MenuItemDecl kItems[] = {
    // &File
    {"NewItem", "&New...", "Ctrl+N", 1, "FileMenu", kNoFlags, S, nullptr},
    {"OpenItem", "&Open...", "Ctrl+O", 2, "FileMenu", kNoFlags, S, nullptr},
    {"SaveItem", "&Save", "Ctrl+S", 3, "FileMenu", kNoFlags, P, nullptr},
    {"SaveAsItem", "Save &As...", "Ctrl+A", 4, "FileMenu", kNoFlags, P, nullptr},
    {"RevertItem", "&Revert", "Ctrl+R", 5, "FileMenu", kNoFlags, P, nullptr},
    {"CloseItem", "&Close", "", 8, "FileMenu", kNoFlags, P, nullptr},
    {"CloseAllItem", "Close All", "", 96, "FileMenu", kNoFlags, P, nullptr},
    SEP("FileMenu"),
    {"AcquireItem", "Acquire", "", 9, "FileMenu", kNoFlags, S, nullptr},
    {"SelectSourceItem", "Select source...", "", 10, "FileMenu", kNoFlags, S, nullptr},
    SEP("FileMenu"),
    {"PrintItem", "Print", "Ctrl+P", 6, "FileMenu", kNoFlags, P, nullptr},
    SEP("FileMenu"),
    {"VAItem", "Create V/A sequence", "", 91, "FileMenu", kNoFlags, P, nullptr},
    {"VAClose", "Close V/A sequence", "", 92, "FileMenu", kNoFlags, P, nullptr},
    SEP("FileMenu"),
    {"BrowseItem", "Browse...", "", 93, "FileMenu", kNoFlags, S, nullptr},
    {"SlideShowItem", "Slide Show...", "", 94, "FileMenu", kNoFlags, S, nullptr},
    SEP("FileMenu"),
    // The "Reopen" submenu (MRUList) sits here, just before the last separator.
    SEP("FileMenu"),
    {"ExitItem", "E&xit", "", 0, "FileMenu", kNoFlags, S, "ExitItemClick"},

    // &Edit
    {"UndoItem", "&Undo", "Ctrl+Z", 11, "EditMenu", kNoFlags, S, nullptr},
    SEP("EditMenu"),
    {"CopyItem", "Copy image to clipboard", "Ctrl+C", 12, "EditMenu", kNoFlags, S, nullptr},
    {"EmptyClipItem", "Empty clipboard", "Ctrl+E", 13, "EditMenu", kNoFlags, S, nullptr},
    {"PasteNewItem", "Paste as new image", "Ctrl+V", 121, "PasteMenu", kNoFlags, S, nullptr},
    {"PasteResizedItem", "Paste resized", "", 122, "PasteMenu", kNoFlags, S, nullptr},
    {"PastePositionedItem", "Paste positioned", "", 123, "PasteMenu", kNoFlags, S, nullptr},
    SEP("EditMenu"),
    {"ClearItem", "Clear Image", "Ctrl+D", 14, "EditMenu", kNoFlags, S, nullptr},
    {"CloneItem", "Clone image", "", 97, "EditMenu", kNoFlags, P, nullptr},
    SEP("EditMenu"),
    {"AppImageItem", "Apply action on image", "Ctrl+Ins", 15, "EditMenu", kNoFlags, P,
     "AppImageClick"},
    {"AppContureItem", "Apply action on contour", "Shift+Ins", 16, "EditMenu", kNoFlags, P,
     "AppContureClick"},
    {"AppMaskItem", "Apply action through mask", "Ctrl+M", 17, "EditMenu", kNoFlags, P,
     "AppContureClick"},
    SEP("EditMenu"),
    {"InvertMask", "Invert Mask", "Ctrl+Alt+M", 18, "EditMenu", kNoFlags, S, nullptr},
    {"InvertConture", "Invert Contour", "Ctrl+Alt+E", 19, "EditMenu", kNoFlags, S, nullptr},
    {"MaskTile", "Mask image with background tile", "Ctrl+Alt+T", 101, "EditMenu", kStartsDisabled,
     S, nullptr},
    {"MaskFromImage", "Auto mask image", "Ctrl+Alt+A", 102, "EditMenu", kNoFlags, S, nullptr},
    {"ExportMask", "Export mask", "", 103, "EditMenu", kNoFlags, S, nullptr},
    {"ImportMask", "Import mask - average channels", "", 104, "EditMenu", kNoFlags, S, nullptr},
    {"Bluechannel1", "Blue channel", "", 1051, "ImportMaskSep", kNoFlags, S, nullptr},
    {"Greenchannel1", "Green channel", "", 1052, "ImportMaskSep", kNoFlags, S, nullptr},
    {"Redchannel1", "Red channel", "", 1053, "ImportMaskSep", kNoFlags, S, nullptr},

    // &Image
    {"FlipItem", "Flip image", "", 73, "ImageMenu", kNoFlags, S, nullptr},
    {"MirrorItem", "Mirror image", "", 74, "ImageMenu", kNoFlags, S, nullptr},
    {"ResizeItem", "Resize image...", "", 75, "ImageMenu", kNoFlags, S, nullptr},
    {"RotateItem", "Rotate image...", "", 76, "ImageMenu", kNoFlags, S, nullptr},
    {"EnlargeItem", "Enlarge canvas/margins cut-off...", "", 77, "ImageMenu", kNoFlags, S, nullptr},
    {"TileItem", "Tile image...", "", 78, "ImageMenu", kNoFlags, S, nullptr},
    {"NegativeItem", "Image negative", "", 79, "ImageMenu", kNoFlags, S, nullptr},
    SEP("ImageMenu"),
    {"DecrColorsItem", "Decrease colors number (palette)...", "", 71, "ImageMenu", kNoFlags, S,
     nullptr},
    {"ReduceBitsItem", "Reduce color bits...", "", 72, "ImageMenu", kNoFlags, S, nullptr},
    {"GrayScaleItem", "Grayscale (halftone) image...", "", 701, "ImageMenu", kNoFlags, S, nullptr},
    {"ConvertBWItem", "Convert to BW...", "", 702, "ImageMenu", kNoFlags, S, nullptr},

    // &Settings
    {"BrushItem", "Brush specifications...", "F2", 21, "SettingsMenu", kNoFlags, S, nullptr},
    {"RestrictItem", "Restrictions... ", "F3", 22, "SettingsMenu", kNoFlags, S, nullptr},
    {"ChannelsItem", "Transparency && channels...", "F4", 23, "SettingsMenu", kNoFlags, S, nullptr},
    {"ContourItem", "Contour definition...", "F5", 24, "SettingsMenu", kNoFlags, P, nullptr},
    {"AutoBrushItem", "Autobrush parameters...", "F6", 25, "SettingsMenu", kNoFlags, S, nullptr},
    {"ShadowItem", "Shadow settings...", "F7", 26, "SettingsMenu", kNoFlags, S, nullptr},
    {"TilesItem", "Background Tiles...", "F8", 29, "SettingsMenu", kNoFlags, S, nullptr},
    {"TexturesItem", "Textures...", "Shift+F3", 202, "SettingsMenu", kNoFlags, S, nullptr},
    {"PaletteItem", "Palette settings...", "Shift+F2", 201, "SettingsMenu", kNoFlags, S, nullptr},
    {"Script1", "Macros...", "Shift+F4", 204, "SettingsMenu", kNoFlags, S, nullptr},
    SEP("SettingsMenu"),
    {"StShapesItem", "Use standard shapes", "", 204, "SettingsMenu", kCheckable | kChecked | kRadio,
     P, "marqueeClick"},
    {"MarqueeItem", "Use selections", "", 205, "SettingsMenu", kCheckable | kRadio, P,
     "marqueeClick"},
    {"SpShapesItem", "Use special shapes", "", 206, "SettingsMenu", kCheckable | kRadio, P,
     "marqueeClick"},
    SEP("SettingsMenu"),
    {"SyncItem", "Synchronize Actions", "", 203, "SettingsMenu", kCheckable | kChecked, S, nullptr},
    SEP("SettingsMenu"),
    {"PreferencesItem", "Preferences...", "", 7, "SettingsMenu", kNoFlags, S, nullptr},
    {"PanicItem", "Reset all settings to default", "", 28, "SettingsMenu", kNoFlags, S, nullptr},

    // &View
    {"ZoomInItem", "Zoom In", "F9", 0, "ViewMenu", kNoFlags, P, "ImgCtrlZoomInClick"},
    {"ZoomOutItem", "Zoom Out", "F10", 0, "ViewMenu", kNoFlags, P, "ImgCtrlZoomOutClick"},
    {"ResetZoomItem", "Reset to 1:1", "F11", 0, "ViewMenu", kNoFlags, P, "ImgCtrlResetClick"},
    {"FloatZoomItem", "Float zooming...", "F12", 38, "ViewMenu", kNoFlags, P, nullptr},
    {"CenterItem", "Center image", "Ctrl+I", 39, "ViewMenu", kCheckable, P, "ImgCtrlRePanClick"},
    SEP("ViewMenu"),
    {"ScrollItem", "&Scroll bars", "", 31, "ViewMenu", kCheckable, S, nullptr},
    {"HRulerItem", "&Horizontal ruller", "", 32, "ViewMenu", kCheckable, S, nullptr},
    {"VRulerItem", "&Vertical ruller", "", 33, "ViewMenu", kCheckable, S, nullptr},
    {"PageTabsItem", "Page Tabs", "", 311, "ViewMenu", kCheckable | kChecked, S, nullptr},
    SEP("ViewMenu"),
    {"ToolbarItem", "Toolbar", "Ctrl+Y", 34, "ViewMenu", kCheckable | kChecked, S, nullptr},
    {"ToolbarSideItem", "Toggle toolbar left/right", "Ctrl+L", 310, "ViewMenu", kNoFlags, S,
     nullptr},
    SEP("ViewMenu"),
    {"DockItem", "Dock/undock current image", "", 95, "ViewMenu", kNoFlags, P, nullptr},

    // Images
    {"NextImageItem", "Next Image (forward)", "Ctrl+F", 51, "ImagesMenu", kNoFlags, S, nullptr},
    {"PrevImageItem", "Previous Image (backward)", "Ctrl+B", 52, "ImagesMenu", kNoFlags, S,
     nullptr},
    SEP("ImagesMenu"),
    {"App2ImageItem", "Diadic on images", "Ctrl+Alt+I", 53, "ImagesMenu", kNoFlags, S, nullptr},
    {"App2ContureItem", "Diadic through contour", "Ctrl+Alt+J", 54, "ImagesMenu", kNoFlags, S,
     nullptr},
    {"App2MaskItem", "Diadic through mask", "Ctrl+Alt+K", 55, "ImagesMenu", kNoFlags, S, nullptr},

    // Miscellaneous
    {"HDataItem", "Image hidden data", "Ctrl+H", 61, "MiscMenu", kNoFlags, S, nullptr},
    {"Castan_item", "Edge detectors", "", 62, "MiscMenu", kNoFlags, S, nullptr},
    {"PlugIns8bfItem", "3rd party plugins (8bf filters)", "", 63, "MiscMenu", kNoFlags, S, nullptr},
    SEP("MiscMenu"),
    // The plug-in submenus QPI_item and QPV_item sit before their browse items.
    {"QPI_browse", "Browse QPI plug-ins", "", 0, "MiscMenu", kStartsDisabled, S,
     "PlugInsBrowseClick"},
    {"QPV_browse", "Browse QPV plug-ins", "", 1, "MiscMenu", kStartsDisabled, S,
     "PlugInsBrowseClick"},
    {"MasterSlaveItem", "master - slave", "", 98, "MiscMenu", kHidden, S, nullptr},

    // &Help
    {"HelpTopicsItem", "&Help Topics", "", 43, "HelpMenu", kNoFlags, S, nullptr},
    {"TutorialItem", "&Tutorial", "", 42, "HelpMenu", kNoFlags, S, nullptr},
    {"AboutItem", "&About...", "", 41, "HelpMenu", kNoFlags, S, nullptr},

    // The page views' tool popups: radio items, the tag is the item's place.
    {"PM12FreeHand", "Free Hand", "", 0, "PMenu12", kCheckable | kChecked | kRadio, S,
     "PMenu12Click"},
    {"PM12JitterHand", "Jitter Hand", "", 1, "PMenu12", kCheckable | kRadio, S, "PMenu12Click"},
    {"PM12Line", "Line", "", 2, "PMenu12", kCheckable | kRadio, S, "PMenu12Click"},
    {"PM12RectOutlined", "Rectangle Outlined", "", 3, "PMenu12", kCheckable | kRadio, S,
     "PMenu12Click"},
    {"PM12RectFilled", "Rectangle Filled  (border = brush size)", "", 4, "PMenu12",
     kCheckable | kRadio, S, "PMenu12Click"},
    {"PM12RectFilledThin", "Rectangle Filled  (border = 1)", "", 5, "PMenu12", kCheckable | kRadio,
     S, "PMenu12Click"},
    {"PM12EllipseOutlined", "Ellipse Outlined", "", 6, "PMenu12", kCheckable | kRadio, S,
     "PMenu12Click"},
    {"PM12EllipseFilled", "Ellipse Filled  (border = brush size)", "", 7, "PMenu12",
     kCheckable | kRadio, S, "PMenu12Click"},
    {"PM12EllipseFilledThin", "Ellipse Filled  (border = 1)", "", 8, "PMenu12", kCheckable | kRadio,
     S, "PMenu12Click"},
    {"PM12CircleOutlined", "Circle Outlined", "", 9, "PMenu12", kCheckable | kRadio, S,
     "PMenu12Click"},
    {"PM12CircleFilled", "Circle Filled  (border = brush size)", "", 10, "PMenu12",
     kCheckable | kRadio, S, "PMenu12Click"},
    {"PM12CircleFilledThin", "Circle Filled  (border = 1)", "", 11, "PMenu12", kCheckable | kRadio,
     S, "PMenu12Click"},
    {"PM12Text", "Text", "", 12, "PMenu12", kCheckable | kRadio, S, "PMenu12Click"},
    {"PM12Gradient", "Linear Gradient", "", 13, "PMenu12", kCheckable | kRadio, S, "PMenu12Click"},
    {"PM11FreeHand", "Free Hand ", "", 0, "PMenu11", kCheckable | kChecked | kRadio, S,
     "PMenu11Click"},
    {"PM11AutoBrush", "Automatic brushing", "", 1, "PMenu11", kCheckable | kRadio, S,
     "PMenu11Click"},
    {"PM11JitterHand", "Jitter Hand", "", 2, "PMenu11", kCheckable | kRadio, S, "PMenu11Click"},
    {"PM14FreeHand", "Free Hand", "", 0, "PMenu14", kCheckable | kChecked | kRadio, S,
     "PMenu14Click"},
    {"PM14JitterHand", "Jitter Hand", "", 1, "PMenu14", kCheckable | kRadio, S, "PMenu14Click"},
    {"PM14Line", "Line", "", 2, "PMenu14", kCheckable | kRadio, S, "PMenu14Click"},
    {"WarpWavesVertical", "Waves vertical", "", 0, "WarpWaves_pop", kCheckable | kChecked | kRadio,
     S, "WarpWavesClick"},
    {"WarpWavesHorizontal", "Waves horizontal", "", 1, "WarpWaves_pop", kCheckable | kRadio, S,
     "WarpWavesClick"},
};

#undef SEP

// Popup menus: never on the menu bar.
constexpr MenuDecl kPopupMenus[] = {
    {"PMenu12", "", nullptr, S},
    {"PMenu11", "", nullptr, S},
    {"PMenu14", "", nullptr, S},
    {"WarpWaves_pop", "", nullptr, S},
};

// Rows read name, hint, tag, flags, rule and handler name. Tags repeat the menu items' tags, as
// with 3 for Save and 28 for Panic, but rules can differ: the tiles and textures buttons need a
// page while TilesItem and TexturesItem are Static. stshapes, marquee and spshapes share tags 204
// to 206 and marqueeClick with the Settings radio items, and the first of them starts checked.
constexpr ButtonDecl kToolButtons[] = {
    {"createnew", "New|", 1, kNoFlags, S, nullptr},
    {"open", "Open|", 2, kNoFlags, S, nullptr},
    {"save", "Save|", 3, kNoFlags, P, nullptr},
    {"saveas", "Save as|", 4, kNoFlags, P, nullptr},
    {"printer", "Print|", 6, kNoFlags, P, nullptr},
    {"acquire", "Acquire|", 9, kNoFlags, S, nullptr},
    {"zoomin", "Zoom in|", 0, kNoFlags, P, "ImgCtrlZoomInClick"},
    {"zoomout", "Zoom out|", 0, kNoFlags, P, "ImgCtrlZoomOutClick"},
    {"fzoom", "Zoom float|", 38, kNoFlags, P, nullptr},
    {"repan", "Center image on/off|", 0, kCheckable, P, "ImgCtrlRePanClick"},
    {"tiles", "Background tiles|", 29, kNoFlags, P, nullptr},
    {"textures", "Textures", 202, kNoFlags, P, nullptr},
    {"conture", "Contour|", 24, kNoFlags, P, nullptr},
    {"brushes", "Brushes|", 21, kNoFlags, S, nullptr},
    {"restrict", "Restrictions|", 22, kNoFlags, S, nullptr},
    {"channels", "Transparency & channels", 23, kNoFlags, S, nullptr},
    {"adraw", "Autobrush parameters|", 25, kNoFlags, S, nullptr},
    {"shadow", "Shadow|", 26, kNoFlags, S, nullptr},
    {"script", "Macros|", 204, kNoFlags, S, nullptr},
    {"panic", "Panic button|", 28, kNoFlags, S, nullptr},
    {"undo", "Undo|", 11, kNoFlags, P, nullptr},
    {"revert", "Revert|", 5, kNoFlags, P, nullptr},
    {"stshapes", "standard shapes|", 204, kCheckable | kChecked | kRadio, P, "marqueeClick"},
    {"marquee", "selections|", 205, kCheckable | kRadio, P, "marqueeClick"},
    {"spshapes", "special shapes|", 206, kCheckable | kRadio, P, "marqueeClick"},
    {"action_btn", "Select action|", 0, kNoFlags, P, "action_btnClick"},
};

// AppImage, AppConture and AppMask need a page, while the colour choosers, ReverseFB and
// GradientSF are Static. ReverseFBClick and ColorForgMouseDown are the handler names the App tests
// invoke through runHandler.
constexpr ButtonDecl kColorPanelButtons[] = {
    {"AppImage", "Image", 0, kNoFlags, P, "AppImageClick"},
    {"AppConture", "Contour", 16, kNoFlags, P, "AppContureClick"},
    {"AppMask", "Mask", 17, kNoFlags, P, "AppContureClick"},
    {"ColorForg", "Click to choose foreground color|", 0, kNoFlags, S, "ColorForgMouseDown"},
    {"ColorBack", "Click to choose background color|", 0, kNoFlags, S, "ColorBackMouseDown"},
    {"ReverseFB", "Reverse F/B|", 0, kNoFlags, S, "ReverseFBClick"},
    {"GradientSF", "Palette specification|", 201, kNoFlags, S, nullptr},
};

}  // namespace

// Each span views a static constexpr array, so it stays valid for the whole run.
std::span<const MenuDecl> menuDecls() {
  return kMenus;
}
// Popup menus come only from here; menuDecls leaves them out, so CommandStates holds no state for
// them.
std::span<const MenuDecl> popupMenuDecls() {
  return kPopupMenus;
}
// Includes the separator rows named "-", which callers such as CommandStates skip.
std::span<const MenuItemDecl> menuItemDecls() {
  return kItems;
}
std::span<const ButtonDecl> toolButtonDecls() {
  return kToolButtons;
}
std::span<const ButtonDecl> colorPanelButtonDecls() {
  return kColorPanelButtons;
}

// A linear strcmp scan over kItems alone, returning the first row with the name or nullptr, so
// menus and buttons are never found here. name must not be null, since strcmp requires it.
const MenuItemDecl* findMenuItem(const char* name) {
  for (const auto& item : kItems)
    if (std::strcmp(item.name, name) == 0) return &item;
  return nullptr;
}

// Searches tool buttons before colour-panel buttons and returns the first match or nullptr. No
// name appears in both tables, so the search order affects only how long the scan takes.
const ButtonDecl* findButton(const char* name) {
  for (const auto& b : kToolButtons)
    if (std::strcmp(b.name, name) == 0) return &b;
  for (const auto& b : kColorPanelButtons)
    if (std::strcmp(b.name, name) == 0) return &b;
  return nullptr;
}

}  // namespace q24
