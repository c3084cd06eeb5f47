#pragma once

// Where the folder picker puts its result: 1 for the connection setup window's location edit.
// One value for the whole program; the main window shows it as its OrigemDesti, so that the
// connection windows need not know the main window.
inline int& folderPickerTarget() {
    static int target = 0;
    return target;
}
