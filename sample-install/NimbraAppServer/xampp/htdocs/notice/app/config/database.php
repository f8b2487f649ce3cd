<?php
// 通知中心数据库配置
$db['default']['hostname'] = '127.0.0.1';
$db['default']['port']     = '3310';
$db['default']['username'] = 'root';
$db['default']['password'] = 'mabrel735946';
$db['default']['database'] = 'zorb5';
