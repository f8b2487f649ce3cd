<?php
// 通知中心数据库配置
$db['default']['hostname'] = 'mysql_ip';
$db['default']['port']     = 'MYSQL_PORT';
$db['default']['username'] = 'mysql_user';
$db['default']['password'] = 'mysql_psw';
$db['default']['database'] = 'zorb5';
