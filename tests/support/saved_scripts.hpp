// Answer scripts as different editors save them.
#pragma once

#include <string>

enum class ScriptForm {
    AsWritten,
    // As Notepad saves it: a UTF-8 byte-order mark first, "\r\n" line ends,
    // and no line end after the last line.
    SavedOnWindows,
};

inline std::string saved_as(const std::string& script, ScriptForm form) {
    if (form == ScriptForm::AsWritten) {
        return script;
    }
    std::string saved = "\xEF\xBB\xBF";
    for (const char c : script) {
        if (c == '\n') {
            saved += '\r';
        }
        saved += c;
    }
    if (saved.ends_with("\r\n")) {
        saved.resize(saved.size() - 2);
    }
    return saved;
}
