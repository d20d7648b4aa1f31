// A proxy's address may carry a login ("http://user:password@host:port");
// what the program shows of it never holds the password.
#pragma once

#include <string>

// Pure. text with the proxy's password, wherever it stands as in the proxy
// address (":password@"), replaced by "****"; text itself when the proxy has none.
std::string withoutProxyPassword(const std::string& text, const std::string& proxy);
