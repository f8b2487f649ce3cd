<?php
// 管理后台数据库连接（服务器管理中心生成，请勿手工修改）
return array(
    'DB_TYPE'   => 'mysql',
    'DB_HOST'   => '127.0.0.1',
    'DB_PORT'   => '3310',
    'DB_NAME'   => 'zorb5',
    'DB_USER'   => 'root',
    'DB_PWD'    => 'mabrel735946',
    'DB_PREFIX' => 't_',
    'DB_CHARSET'=> 'utf8',
);
