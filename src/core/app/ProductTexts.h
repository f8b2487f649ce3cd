#pragma once
// The product's built-in names, used when no branding file is loaded.

namespace core::texts {

inline constexpr const char* kProductName = "Velto服务器管理中心";
inline constexpr const char* kEnterpriseEditionName = "Velto企业版";
inline constexpr const char* kShortEnterpriseName = "Velto";

} // namespace core::texts
