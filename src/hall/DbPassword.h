#pragma once
// A password written into a postgresql:// URL, taken out of it: the hall hands it to libpq in
// PGPASSWORD, so that no log line or error can show it, and wipes it from its command line,
// which any user of the machine may read.

#include <optional>
#include <string>

namespace orvanta::hall {

struct SeparatedPassword {
    std::string Url;                      // the URL without its password
    std::optional<std::string> Password;  // percent-decoded, as libpq wants it in PGPASSWORD
    std::string Error;                    // set when the password is not percent-encoded; never shows it
};

// The user's password (postgresql://user:PASSWORD@host/...) or a password=... parameter.
SeparatedPassword SeparatePassword(const std::string& url);

// Overwrites, in place, every character of the password of the first postgresql:// URL in the
// text with '*'; other text is left alone.
void WipePassword(char* text);

}  // namespace orvanta::hall
