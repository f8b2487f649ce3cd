#pragma once
// The stored password mode: whether the passwords of t_user are MD5 digests.

namespace core {

class TIMRoot;

// The PwdType row of t_guidemodule says 1 (false when the database cannot be read).
bool ReadPasswordMode(TIMRoot& root);

// Brings the client configuration and the passwords-hashed flag in line with the stored mode:
// [MD5Login] MD5Enable of the template and of the two client files (only those that exist), the web
// application's config.php, and the root's flag. False (and nothing changed) without a database.
bool ApplyPasswordMode(TIMRoot& root);

} // namespace core
