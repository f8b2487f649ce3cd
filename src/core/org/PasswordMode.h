#pragma once
// The stored password mode: whether the passwords of t_user are MD5 digests.

namespace core {

class TIMRoot;

// The PwdType row of t_guidemodule says 1 (false when the database cannot be read).
bool ReadPasswordMode(TIMRoot& root);

} // namespace core
