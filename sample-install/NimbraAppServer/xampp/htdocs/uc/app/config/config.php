<?php
// 用户中心站点配置（服务器管理中心生成）
$config['site_host']      = '127.0.0.1';
$config['admin_port']     = '14130';
$config['update_port']    = '14131';
$config['site_port']      = '14132';
$config['public_host']    = '';
$config['im_host']        = '127.0.0.1';
$config['im_ssl_port']    = '5223';
$config['im_port']        = '5222';
$config['ldap_auth']      = false;
$config['support_tel']    = '400-618-0900';
$config['support_url']    = 'http://www.velto.example/';
$config['md5_login']      = false;
$config['product_name']   = '即时通讯服务器';
