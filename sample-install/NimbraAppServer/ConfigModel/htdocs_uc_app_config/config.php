<?php
// 用户中心站点配置（服务器管理中心生成）
$config['site_host']      = 'apache22_ip';
$config['admin_port']     = 'apache22_port0';
$config['update_port']    = 'apache22_port1';
$config['site_port']      = 'apache22_port2';
$config['public_host']    = 'wlan_ip';
$config['im_host']        = 'jabber_ip';
$config['im_ssl_port']    = 'jabber_port1';
$config['im_port']        = 'jabber_port2';
$config['ldap_auth']      = LDAP_KEY;
$config['support_tel']    = 'oemtel';
$config['support_url']    = 'oemurl';
$config['md5_login']      = MD5Enable;
$config['product_name']   = '即时通讯服务器';
