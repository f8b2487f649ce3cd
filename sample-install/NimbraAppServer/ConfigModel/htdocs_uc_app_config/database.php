<?php
// 用户中心数据库配置
$db['default']['hostname'] = 'mysql_ip';
$db['default']['port']     = 'mysql_port';
$db['default']['username'] = 'mysql_user';
$db['default']['password'] = 'mysql_psw';
$db['default']['database'] = 'zorb5';
$db['default']['char_set'] = 'utf8';
$db['im']['hostname'] = 'mysql_ip';
$db['im']['port']     = 'mysql_port';
$db['im']['username'] = 'mysql_user';
$db['im']['password'] = 'mysql_psw';
$db['im']['database'] = 'nimbradb';
