<?php
// A random stored race of the track and group, as gzip to clients that take it.
require __DIR__ . '/ChallengeDatabase.php';

$track = $_GET['TrackID'] ?? '';
$group = $_GET['VehiclePowerGroup'] ?? '';
if ($track === '' || !preg_match('/^[0-8]$/', $group)) refuse(400, 'bad TrackID or VehiclePowerGroup');

$pick = challenge_database()->prepare('SELECT gzip_body FROM challenges WHERE id = (
    SELECT id FROM challenges WHERE track_id = :track AND power_group = :group
    AND gzip_body IS NOT NULL ORDER BY random() LIMIT 1)');
$pick->bindValue(':track', $track);
$pick->bindValue(':group', (int)$group);
$row = $pick->execute()->fetchArray(SQLITE3_NUM);
if (!$row) refuse(404, 'no challenge');

header('Content-Type: text/plain; charset=utf-8');
header('Vary: Accept-Encoding');
header('Cache-Control: no-store');
if (str_contains($_SERVER['HTTP_ACCEPT_ENCODING'] ?? '', 'gzip')) {
    header('Content-Encoding: gzip');
    echo $row[0];
} else {
    echo gzdecode($row[0]);
}
