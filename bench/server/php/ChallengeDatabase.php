<?php
// The challenge table, opened by every request. The file comes from the
// environment (GRAVCART_DB). WAL and synchronous NORMAL: a stored race
// survives a crash of PHP, as gravcart-server's do.
function challenge_database(): SQLite3
{
    $db = new SQLite3(getenv('GRAVCART_DB') ?: __DIR__ . '/challenges.db');
    $db->busyTimeout(10000);
    $db->exec('PRAGMA journal_mode = WAL');
    $db->exec('PRAGMA synchronous = NORMAL');
    $db->exec('CREATE TABLE IF NOT EXISTS challenges (
        id INTEGER PRIMARY KEY,
        track_id TEXT NOT NULL,
        power_group INTEGER NOT NULL,
        username TEXT NOT NULL,
        gzip_body BLOB)');
    $db->exec('CREATE INDEX IF NOT EXISTS challenges_ready
        ON challenges (track_id, power_group) WHERE gzip_body IS NOT NULL');
    return $db;
}

function refuse(int $status, string $reason): never
{
    http_response_code($status);
    header('Content-Type: text/plain; charset=utf-8');
    exit($reason);
}
