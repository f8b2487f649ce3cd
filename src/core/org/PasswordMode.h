#pragma once
// The stored password mode: whether the passwords of t_user are MD5 digests.

namespace core {

class TIMRoot;

// The PwdType row of t_guidemodule says 1 (false when the database cannot be read).
bool ReadPasswordMode(TIMRoot& root);

// Writes [MD5Login] MD5Enable = "1" or "0" into the template IMServerCfg.inf and the two client files
// of the update folder (only those that exist; none is created) and regenerates the web
// application's config.php from its template.
void WriteClientMd5State(bool on);

// Brings the client configuration and the passwords-hashed flag in line with the stored mode:
// WriteClientMd5State, then the root's flag. False (and nothing changed) without a database.
bool ApplyPasswordMode(TIMRoot& root);

} // namespace core
