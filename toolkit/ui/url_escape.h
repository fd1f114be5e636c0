// Percent-encoding for the parts of a link (mail subjects and bodies, query values).
//
// UTF-8 bytes other than A-Z a-z 0-9 - _ . ~ become %XX, so a space is %20 and a "+" is %2B: a mail
// program shows both as typed (in a mailto link a bare "+" would be a plus, not a space).
//
//     MailtoLink("help@example.org", "Bug Android", "I like it + more")
//       == "mailto:help@example.org?subject=Bug%20Android&body=I%20like%20it%20%2B%20more"
//
// MailtoLink is the only way a mail link is made: the address must be one plain address
// (UrlOpener::IsMailAddress), or there is no link, so a setting such as "a@b.example?attach=/etc/passwd"
// never reaches the mail program. Open the result with UrlOpener::OpenMail.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace StudioWorbel::Tools {

std::string EscapeURL(std::string_view text);
// "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body; nullopt when the address
// is not one plain address.
std::optional<std::string> MailtoLink(std::string_view address, std::string_view subject,
                                      std::string_view body);

}  // namespace StudioWorbel::Tools
