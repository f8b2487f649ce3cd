<?php
// 视频会议配置（服务器管理中心生成）
$outconfig['meeting']['soap']     = 'http://meeting_soap/fmws/services/WsService?wsdl';
$outconfig['meeting']['server']   = 'meeting_server';
$outconfig['meeting']['host']     = 'meeting_host';
$outconfig['meeting']['port']     = 'meeting_port';
$outconfig['meeting']['user']     = 'meeting_user';
$outconfig['meeting']['password'] = 'meeting_pwd';
$outconfig['meeting']['apisoap']  = 'http://meeting_apisoap/fmws/services/WsService?wsdl';
