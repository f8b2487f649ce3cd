#pragma once
// Switching every user's password between plain text and MD5 digests, and resetting them all.

namespace core {

class TIMRoot;

// In one transaction on the directory database: every Password and IMPassword of t_user becomes the
// MD5 digest of its text and the PwdType row of t_guidemodule says 1 (updated, or inserted when
// absent). False, with everything rolled back, when a statement fails or there is no database.
bool EncryptAll(TIMRoot& root);

// Cancelling the digests: MD5 cannot be reversed, so this is ResetAll.
bool DecryptAll(TIMRoot& root);

// In one transaction: every password back to its default ("admin" the initial administrator
// password, every other user the default member password) and the PwdType row removed. False, with
// everything rolled back, when a statement fails or there is no database.
bool ResetAll(TIMRoot& root);

// The follow-up of a successful change of the passwords: the administrator is signed out, the
// passwords-hashed flag set to `on`, and WriteClientMd5State(on).
void ApplyMd5State(TIMRoot& root, bool on);

// [MD5Login] MD5Enable of the template IMServerCfg.inf is "1" (false without the file or the key).
bool Md5EnabledInTemplate();

} // namespace core
