<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="pieces" tilewidth="64" tileheight="64" tilecount="83" columns="8">
 <image source="pieces.png" width="512" height="704"/>
</tileset>
