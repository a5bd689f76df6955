#pragma once
// What an 80 by 25 text screen shows after bytes went through the BIOS
// teletype output (INT 10h AH=0Eh) from a cleared screen, in the form of
// DosCommandResult::Screen: rows joined by "\n", each without its
// trailing blanks, empty rows at the end dropped.
//
// As DOSBox's BIOS does it: CR goes to column 0, LF one row down (column
// kept), BS one column left, BEL shows nothing; every other byte is drawn
// as its glyph.  Past the last column the cursor wraps to the next row,
// and below the last row the screen scrolls up.  Tabs are not modelled.
#include <stdexcept>
#include <string>
#include <vector>

inline std::string TeletypeScreen(const std::string& bytes, int columns = 80, int rows = 25) {
    std::vector<std::string> screen(rows, std::string(columns, ' '));
    int row = 0, column = 0;
    for (char c : bytes) {
        switch (c) {
            case '\a': break;
            case '\b':
                if (column > 0) --column;
                break;
            case '\r': column = 0; break;
            case '\n': ++row; break;
            case '\t': throw std::logic_error("tabs are not modelled");
            default:
                // A zero cell reads back as a blank.
                screen[row][column] = c == '\0' ? ' ' : c;
                ++column;
                break;
        }
        if (column == columns) {
            column = 0;
            ++row;
        }
        if (row == rows) {
            screen.erase(screen.begin());
            screen.push_back(std::string(columns, ' '));
            --row;
        }
    }
    std::string text;
    for (std::string& line : screen) {
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}
