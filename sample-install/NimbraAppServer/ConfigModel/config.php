<?php
// 管理后台数据库连接（服务器管理中心生成，请勿手工修改）
return array(
    'DB_TYPE'   => 'mysql',
    'DB_HOST'   => 'mysql_ip',
    'DB_PORT'   => 'mysql_port',
    'DB_NAME'   => 'zorb5',
    'DB_USER'   => 'mysql_user',
    'DB_PWD'    => 'mysql_psw',
    'DB_PREFIX' => 't_',
    'DB_CHARSET'=> 'utf8',
);
