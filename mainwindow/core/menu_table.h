// The main window's menus as one table: every item of every menu array with
// its designed caption and shortcut, the string number of its caption, and
// the name of the routine it runs. Building the menus, their captions and
// the click routing all read this table; adding an item is one row here and
// its routine.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace mainwindow {

// The menu arrays, in the order of the table.
enum class MenuArray : int {
    // Only Option runs a routine straight from the bar; the other nine entries have an empty
    // routine because they open a menu.
    Top,        // MenuTopItem: the menu bar
    // Items 3 and 11 have no routine: they open the FileGraph and FileBach arrays. Separators take
    // an index too, so inserting one renumbers the rows after it.
    File,       // MenuFileItem
    // Shares string numbers 1012 and 1014 with Copy, and adds "..." through the suffix. The
    // whole-window item passes 1 to ClipWindow where Copy passes 0.
    FileGraph,  // MenuFileGraphItem: File > Graphic Output
    // The batch counterparts of print, report and text output, with routines separate from the
    // single-file items in File.
    FileBach,   // MenuFileBachItem: File > Batch
    // Items 3 to 6 pass Float0 to Float3 to ClipWindow, in the same order as the four windows
    // listed in Win.
    Copy,       // MenuCopyItem
    // Ctrl+Z belongs to Execute here, not to Undo, which has Ctrl+U; keep that in mind when giving
    // out new shortcuts.
    Exec,       // MenuExecItem
    // The longest array, 27 rows of which seven are separators. Items 17 to 20 use the same
    // strings and routines as items 2 to 5 of WavePopup.
    Meas,       // MenuMeasItem
    // Title and Header take their captions from 1088 and 1089, outside the 1040 to 1046 run of
    // their neighbours, so string numbers don't follow item order.
    Para,       // MenuParaItem
    // The sign in the routine gives the direction: +1 zooms in, -1 out. Shift with the same
    // function key reverses the zoom.
    Scale,      // MenuScaleItem
    // Items 0 to 3 open the full, difference, event and landmark windows; three of them have a
    // Ctrl shortcut, the landmark window none.
    Win,        // MenuWinItem
    // The number passed to Menu_Size equals the item's index, so reordering these rows means
    // changing the arguments too.
    Size,       // MenuSizeItem
    // Neither item has a shortcut in the table.
    Help,       // MenuHelpItem
    // Ten rows with no caption, string number or routine. They only reserve the items, so an empty
    // routine here doesn't mean a separator or a submenu.
    Special,    // MenuSpecialSub: the automation client's hidden menu
    // Event table and the two loss items run the same routines as in Meas, but Auto Zoom runs
    // PopupAutoZoom instead of Menu_AutoZoom.
    Popup,      // MenuPopupItem: the result panel's context menu
    // Items 1 and 7 have captions but no routine: they are choices marked with the answer they
    // give, 5 and 7, so the answer need not equal the index.
    WavePopup,  // MenuWavePopupItem: the waveform's context menu
    // Close passes the tab to CloseWave, while Waveform Clear in File names the same routine
    // without an argument.
    FilePopup,  // MenuFilePopupItem: the trace tab's context menu
};
// Kept by hand as one more than the last enumerator's value, 15; a new array has to raise it as
// well.
inline constexpr int kMenuArrayCount = 16;

// The rows are filled by position, so the field order here is the column order of the table;
// moving or inserting a field means changing each row.
struct MenuItemRow {
    // Together with Index this is the key that FindMenuItem looks up.
    MenuArray Array;
    // Counts from 0 within the array, separators included; the check at the end of the table
    // enforces it.
    int Index;
    // A single "&" marks the access key and "&&" stands for a visible ampersand, as in "Splice &&
    // Return Loss".
    std::string_view Design;    // the designed caption; "-" a separator
    // Empty when the item has none. Context menu rows leave it empty even where the same command
    // has a key in the menu bar, so that a key is listed once.
    std::string_view Shortcut;  // kept in both languages
    // Rows may share a number: 1085 captions an item in both Meas and Popup, so changing that
    // string changes both.
    int StringNo;               // caption from the string table (+ LangOffset); 0 keeps the design
    // Lets one string serve two captions: 1012 stands as it is in Copy and gains "..." in
    // FileGraph.
    std::string_view Suffix;    // appended to the string table's caption
    // Plain text, arguments included, as in "HZoom(+1)". The compiler doesn't tie it to a
    // function, so a renamed routine has to be renamed here too.
    std::string_view Routine;   // the routine the item runs; empty: none (separator or submenu)
};

// clang-format off
inline constexpr MenuItemRow kMenuTable[] = {
    {MenuArray::Top, 0, "&File", "", 1001, "", ""},
    {MenuArray::Top, 1, "Copy", "", 1083, "", ""},
    {MenuArray::Top, 2, "&Execute", "", 1020, "", ""},
    {MenuArray::Top, 3, "&Measurement", "", 1025, "", ""},
    {MenuArray::Top, 4, "&Parameters", "", 1039, "", ""},
    {MenuArray::Top, 5, "&Scale", "", 1047, "", ""},
    {MenuArray::Top, 6, "&Option", "", 1054, "", "OptionDlg"},
    {MenuArray::Top, 7, "&Window", "", 1055, "", ""},
    {MenuArray::Top, 8, "Screen Size", "", 1077, "", ""},
    {MenuArray::Top, 9, "&Help", "", 1061, "", ""},

    {MenuArray::File, 0, "&Open...", "F3", 1002, "", "Menu_Open"},
    {MenuArray::File, 1, "&Save", "F2", 1003, "", "Menu_Save"},
    {MenuArray::File, 2, "Save &As...", "Shift+F2", 1004, "", "Menu_Saveas"},
    {MenuArray::File, 3, "&Graphic Output", "", 1105, "", ""},
    {MenuArray::File, 4, "Text Output...", "", 1096, "", "Menu_TextOutput"},
    {MenuArray::File, 5, "-", "", 0, "", ""},
    {MenuArray::File, 6, "Waveform Clear", "", 1081, "", "CloseWave"},
    {MenuArray::File, 7, "Uncompress zip...", "", 1082, "", "Menu_Unzip"},
    {MenuArray::File, 8, "Remote File Transfer...", "", 1005, "", "Menu_RemoteTransfer"},
    {MenuArray::File, 9, "-", "", 0, "", ""},
    {MenuArray::File, 10, "&Print...", "Ctrl+P", 1007, "", "Menu_Print"},
    {MenuArray::File, 11, "&Batch", "", 1008, "", ""},
    {MenuArray::File, 12, "Print Setup...", "", 1009, "", "Menu_PrnSet"},
    {MenuArray::File, 13, "-", "", 0, "", ""},
    {MenuArray::File, 14, "E&xit", "", 1019, "", "Menu_Exit"},

    {MenuArray::FileGraph, 0, "&This Window...", "", 1012, "...", "ClipWindow(MainForm,1)"},
    {MenuArray::FileGraph, 1, "&Part of Window...", "", 1106, "", "ClipPartOfWindow"},
    {MenuArray::FileGraph, 2, "&Waveform only...", "", 1014, "...", "ClipCDGraph(1)"},
    {MenuArray::FileGraph, 3, "Waveform && &Scale...", "", 1107, "", "ClipCDGraph(2)"},

    {MenuArray::FileBach, 0, "&Print...", "", 1101, "", "Menu_BatchPrint"},
    {MenuArray::FileBach, 1, "&Report Output...", "", 1102, "", "Menu_ReportOutput"},
    {MenuArray::FileBach, 2, "&Text Output...", "", 1103, "", "Menu_BatchTextOutput"},

    {MenuArray::Copy, 0, "&This Window", "", 1012, "", "ClipWindow(MainForm,0)"},
    {MenuArray::Copy, 1, "&Event Table", "", 1013, "", "ClipEventTable"},
    {MenuArray::Copy, 2, "&Waveform only", "", 1014, "", "ClipWave"},
    {MenuArray::Copy, 3, "&Full Waveform", "", 1015, "", "ClipWindow(Float0,0)"},
    {MenuArray::Copy, 4, "&Difference Waveform", "", 1016, "", "ClipWindow(Float1,0)"},
    {MenuArray::Copy, 5, "Event &Information", "", 1017, "", "ClipWindow(Float2,0)"},
    {MenuArray::Copy, 6, "&Landmark Infomation", "", 1018, "", "ClipWindow(Float3,0)"},
    {MenuArray::Copy, 7, "Fiber End...", "", 1090, "", "ClipFiberEnd"},
    {MenuArray::Copy, 8, "Result", "", 1091, "", "ClipCDResult"},

    {MenuArray::Exec, 0, "&Undo", "Ctrl+U", 1021, "", "Menu_Undo"},
    {MenuArray::Exec, 1, "&Clear", "Ctrl+L", 1022, "", "Menu_Clear"},
    {MenuArray::Exec, 2, "&Execute", "Ctrl+Z", 1023, "", "Menu_Execute"},
    {MenuArray::Exec, 3, "&Return", "Ctrl+R", 1024, "", "Menu_Return"},

    {MenuArray::Meas, 0, "&Measurement Mode...", "Ctrl+O", 1026, "", "Menu_MeasMode"},
    {MenuArray::Meas, 1, "Result Table", "", 1104, "", "Menu_ResultTable"},
    {MenuArray::Meas, 2, "-", "", 0, "", ""},
    {MenuArray::Meas, 3, "Auto &Search", "F4", 1027, "", "Menu_EventTable"},
    {MenuArray::Meas, 4, "Mix Event Table", "", 1084, "", "Menu_MixEventTable"},
    {MenuArray::Meas, 5, "Auto &Zoom", "F5", 1028, "", "Menu_AutoZoom"},
    {MenuArray::Meas, 6, "Editing &Events...", "F6", 1029, "", "Menu_EditEvents"},
    {MenuArray::Meas, 7, "Splice && Return Loss", "F7", 1085, "", "Menu_SpliceReturnLoss"},
    {MenuArray::Meas, 8, "Loss && Total Return Loss", "Shift+F7", 1086, "", "Menu_LossTORL"},
    {MenuArray::Meas, 9, "-", "", 0, "", ""},
    {MenuArray::Meas, 10, "&Horizontal Offset", "Ctrl+J", 1032, "", "Menu_HorizontalOffset"},
    {MenuArray::Meas, 11, "-", "", 0, "", ""},
    {MenuArray::Meas, 12, "&LSA/2PA     ", "F8", 1033, "", "ToggleLsa2Pa"},
    {MenuArray::Meas, 13, "-", "", 0, "", ""},
    {MenuArray::Meas, 14, "&Next Event/Marker", "F9", 1034, "", "Menu_NextEventMarker"},
    {MenuArray::Meas, 15, "&Prior Event/Marker", "Shift+F9", 1035, "", "Menu_PriorEventMarker"},
    {MenuArray::Meas, 16, "-", "", 0, "", ""},
    {MenuArray::Meas, 17, "Delay", "", 1092, "", "ShowCDGraph(2,1)"},
    {MenuArray::Meas, 18, "Dispersion", "", 1093, "", "ShowCDGraph(3,1)"},
    {MenuArray::Meas, 19, "Slope", "", 1094, "", "ShowCDGraph(4,1)"},
    {MenuArray::Meas, 20, "OTDR Screen", "", 1095, "", "BackToOTDRScreen"},
    {MenuArray::Meas, 21, "-", "", 0, "", ""},
    {MenuArray::Meas, 22, "Mar&ker Position...", "Ctrl+K", 1036, "", "Menu_MarkerPosition"},
    {MenuArray::Meas, 23, "Vertical Adjust", "", 1087, "", "Menu_VerticalAdjust"},
    {MenuArray::Meas, 24, "-", "", 0, "", ""},
    {MenuArray::Meas, 25, "E&vent Comments...", "Ctrl+N", 1037, "", "Menu_EventComment"},
    {MenuArray::Meas, 26, "L&andmark...", "", 1038, "", "Menu_Landmark"},

    {MenuArray::Para, 0, "&Measurement Parameters...", "Ctrl+M", 1040, "", "Menu_MeasParameter"},
    {MenuArray::Para, 1, "&Fiber End...", "Ctrl+E", 1041, "", "Menu_FiberEnd"},
    {MenuArray::Para, 2, "Title...", "Ctrl+T", 1088, "", "Menu_Title"},
    {MenuArray::Para, 3, "&Display Conditions...", "Ctrl+S", 1043, "", "Menu_DispCondition"},
    {MenuArray::Para, 4, "Sampling &Information...", "Ctrl+I", 1044, "", "Menu_SamplingInfo"},
    {MenuArray::Para, 5, "Header...", "", 1089, "", "Menu_Header"},
    {MenuArray::Para, 6, "&Block Information...", "", 1046, "", "Menu_BlockInfo"},

    {MenuArray::Scale, 0, "Horizontal Zoom-IN", "F11", 1048, "", "HZoom(+1)"},
    {MenuArray::Scale, 1, "Horizontal Zoom-OUT", "Shift+F11", 1049, "", "HZoom(-1)"},
    {MenuArray::Scale, 2, "-", "", 0, "", ""},
    {MenuArray::Scale, 3, "Vertical Zoom-IN", "F12", 1050, "", "VZoom(+1)"},
    {MenuArray::Scale, 4, "Vertical Zoom-OUT", "Shift+F12", 1051, "", "VZoom(-1)"},
    {MenuArray::Scale, 5, "-", "", 0, "", ""},
    {MenuArray::Scale, 6, "&Full View", "Ctrl+F", 1052, "", "Menu_FullView"},
    {MenuArray::Scale, 7, "-", "", 0, "", ""},
    {MenuArray::Scale, 8, "&Shift...", "Ctrl+H", 1053, "", "Menu_Shift"},

    {MenuArray::Win, 0, "&Full Waveform", "Ctrl+A", 1056, "", "Menu_FullWave"},
    {MenuArray::Win, 1, "&Difference Waveform", "Ctrl+D", 1057, "", "Menu_DiffWave"},
    {MenuArray::Win, 2, "&Event Information", "Ctrl+V", 1058, "", "Menu_EventInfo"},
    {MenuArray::Win, 3, "&Landmark Information", "", 1059, "", "Menu_LandmarkInfo"},

    {MenuArray::Size, 0, "Large", "", 1078, "", "Menu_Size(0)"},
    {MenuArray::Size, 1, "Middle", "", 1079, "", "Menu_Size(1)"},
    {MenuArray::Size, 2, "Small", "", 1080, "", "Menu_Size(2)"},

    {MenuArray::Help, 0, "&Help", "", 1062, "", "Menu_Help"},
    {MenuArray::Help, 1, "&About...", "", 1063, "", "Menu_About"},

    // The Special menu's items raise the automation client's event.
    {MenuArray::Special, 0, "", "", 0, "", ""},
    {MenuArray::Special, 1, "", "", 0, "", ""},
    {MenuArray::Special, 2, "", "", 0, "", ""},
    {MenuArray::Special, 3, "", "", 0, "", ""},
    {MenuArray::Special, 4, "", "", 0, "", ""},
    {MenuArray::Special, 5, "", "", 0, "", ""},
    {MenuArray::Special, 6, "", "", 0, "", ""},
    {MenuArray::Special, 7, "", "", 0, "", ""},
    {MenuArray::Special, 8, "", "", 0, "", ""},
    {MenuArray::Special, 9, "", "", 0, "", ""},

    {MenuArray::Popup, 0, "EventTable", "", 1064, "", "Menu_EventTable"},
    {MenuArray::Popup, 1, "Auto Zoom", "", 1065, "", "PopupAutoZoom"},
    {MenuArray::Popup, 2, "Splice && Return Loss", "", 1085, "", "Menu_SpliceReturnLoss"},
    {MenuArray::Popup, 3, "Loss && Total Return Loss", "", 1086, "", "Menu_LossTORL"},

    {MenuArray::WavePopup, 0, "Adjust", "", 1069, "", "WaveAdjust"},
    {MenuArray::WavePopup, 1, "Position", "", 1074, "", ""},  // answers 5
    {MenuArray::WavePopup, 2, "Delay", "", 1092, "", "ShowCDGraph(2,1)"},
    {MenuArray::WavePopup, 3, "Dispersion", "", 1093, "", "ShowCDGraph(3,1)"},
    {MenuArray::WavePopup, 4, "Slope", "", 1094, "", "ShowCDGraph(4,1)"},
    {MenuArray::WavePopup, 5, "OTDR Screen", "", 1095, "", "BackToOTDRScreen"},
    {MenuArray::WavePopup, 6, "Copy to Clipboard", "", 1075, "", "ClipWave"},
    {MenuArray::WavePopup, 7, "&Fiber End...", "", 1041, "", ""},  // answers 7

    {MenuArray::FilePopup, 0, "Open", "", 1097, "", "Menu_Open"},
    {MenuArray::FilePopup, 1, "Close", "", 1098, "", "CloseWave(Tab)"},
    {MenuArray::FilePopup, 2, "Disable", "", 1099, "", "DisableTab"},
};
// clang-format on

// The number of items of a menu array.
constexpr int MenuItemCount(MenuArray array) {
    // Stays 0 for an array without rows. Separators count as items, so File gives 15.
    int n = 0;
    for (const MenuItemRow& row : kMenuTable)
        if (row.Array == array) ++n;
    // As indexes run from 0 without gaps, this is also the index a new last item would take.
    return n;
}

// The row of item `index` of a menu array; nullptr when there is none.
constexpr const MenuItemRow* FindMenuItem(MenuArray array, int index) {
    // A linear search over the whole table; the key is unique within an array's block, so the
    // first match is the row.
    for (const MenuItemRow& row : kMenuTable)
        if (row.Array == array && row.Index == index) return &row;
    // Reached for a negative index or one past the end, such as item 3 of Size, so callers must
    // test the pointer before using it.
    return nullptr;
}

// Every array's rows stand together, numbered 0, 1, 2, ...
constexpr bool MenuTableWellFormed() {
    // The index the next row must have.
    int expected = 0;
    for (std::size_t i = 0; i < std::size(kMenuTable); ++i) {
        // A change of array restarts the numbering: after Top's row 9 the expected value is 10,
        // and File's first row sets it back to 0. The test on i keeps the first row from looking
        // at one before it.
        if (i > 0 && kMenuTable[i].Array != kMenuTable[i - 1].Array) expected = 0;
        // Compares, then steps on. A gap or a repeat fails, and so does a File row 15 placed after
        // the Copy rows, since the count has restarted by then.
        if (kMenuTable[i].Index != expected++) return false;
    }
    return true;
}
// Evaluated while compiling, so a misnumbered row stops the build instead of shifting captions or
// clicks at run time.
static_assert(MenuTableWellFormed(), "menu rows stand together, numbered from 0");

}  // namespace mainwindow
