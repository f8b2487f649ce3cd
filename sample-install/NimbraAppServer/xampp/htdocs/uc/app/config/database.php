<?php
// 用户中心数据库配置
$db['default']['hostname'] = '127.0.0.1';
$db['default']['port']     = '3310';
$db['default']['username'] = 'root';
$db['default']['password'] = 'mabrel735946';
$db['default']['database'] = 'zorb5';
$db['default']['char_set'] = 'utf8';
$db['im']['hostname'] = '127.0.0.1';
$db['im']['port']     = '3310';
$db['im']['username'] = 'root';
$db['im']['password'] = 'mabrel735946';
$db['im']['database'] = 'nimbradb';
