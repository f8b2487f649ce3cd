<?php
// LDAP settings of the uc web application, written by the server management centre.
return array(
    'host' => 'ldap_host',
    'port' => 'ldap_port',
    'binddn' => 'ldap_user',
    'bindpw' => 'ldap_pwd',
    'base' => 'ldap_basedn',
    'search' => 'ldap_filter',
    'secure' => ldap_ssl,
    'map' => array(
        'uid' => 'userid_col',
        'login' => 'loginname_col',
        'pass' => 'password_col',
        'name' => 'username_col',
        'deptid' => 'departmentid_col',
        'deptname' => 'departmentname_col',
        'jobtitle' => 'title_col',
        'tel' => 'phone_col',
        'cell' => 'mobile_col',
        'mail' => 'email_col',
        'gender' => 'sex_col',
    ),
);
