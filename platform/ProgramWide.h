#pragma once

// The program-wide pointer to a window (F_Xxx in the program's code): the window names itself
// there as it is created and clears it as it goes, only when it still names this window (another
// one may have been created since). Held as the window's member, it is cleared before the window
// takes its children down, so that nothing reached from there follows it to a window being
// destroyed.
template <typename Window> class ProgramWide {
public:
    ProgramWide(Window*& pointer, Window* window) : pointer_(pointer), window_(window) {
        pointer_ = window_;
    }
    ~ProgramWide() { release(); }
    ProgramWide(const ProgramWide&) = delete;
    ProgramWide& operator=(const ProgramWide&) = delete;

    // Clears the pointer before the window goes, when it still names this window.
    void release() {
        if (pointer_ == window_)
            pointer_ = nullptr;
    }

private:
    Window*& pointer_;
    Window* window_;
};
