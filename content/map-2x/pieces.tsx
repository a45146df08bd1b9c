<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="pieces" tilewidth="64" tileheight="64" tilecount="144" columns="8">
 <image source="pieces.png" width="512" height="1152"/>
 <tile id="0" type="guide_x"/>
 <tile id="1" type="guide_y"/>
 <tile id="2" type="cover"/>
 <tile id="3" type="star"/>
 <tile id="4" type="pale3"/>
 <tile id="5" type="grave"/>
 <tile id="6" type="break_pale"/>
 <tile id="7" type="icepale"/>
 <tile id="8" type="holl"/>
 <tile id="9" type="lance"/>
 <tile id="10" type="eye"/>
 <tile id="11" type="moveBlock"/>
 <tile id="12" type="colorBtnCont"/>
 <tile id="13" type="fitBlock"/>
 <tile id="14" type="fitBlock5"/>
 <tile id="15" type="fitBlockCont"/>
 <tile id="16" type="guide_onGreenTicket"/>
 <tile id="17" type="guide_onGreenTicketY"/>
 <tile id="18" type="lightBtn"/>
 <tile id="19" type="oneBlock"/>
 <tile id="20" type="lockBlock"/>
 <tile id="21" type="debri3f"/>
 <tile id="22" type="debli"/>
 <tile id="23" type="debli_red"/>
 <tile id="24" type="debri_three"/>
 <tile id="25" type="ghostCont"/>
 <tile id="26" type="ghostCont2"/>
 <tile id="27" type="lightDoorCont"/>
 <tile id="28" type="lightDoorSwt"/>
 <tile id="29" type="lightsOutCont"/>
 <tile id="30" type="puzzleCont"/>
 <tile id="31" type="blackSwt"/>
 <tile id="32" type="door_3001"/>
 <tile id="33" type="door"/>
 <tile id="34" type="key"/>
 <tile id="35" type="minikey"/>
 <tile id="36" type="g_sword"/>
 <tile id="37" type="r_sword"/>
 <tile id="38" type="b_sword"/>
 <tile id="39" type="drop"/>
 <tile id="40" type="crystal"/>
 <tile id="41" type="box"/>
 <tile id="42" type="g_ticket"/>
 <tile id="43" type="k_ticket"/>
 <tile id="44" type="br_ticket"/>
 <tile id="45" type="r_ticket"/>
 <tile id="46" type="y_ticket"/>
 <tile id="47" type="b_ticket"/>
 <tile id="48" type="p_ticket"/>
 <tile id="49" type="pr_ticket"/>
 <tile id="50" type="gate">
  <properties>
   <property name="param" value="orange_x"/>
  </properties>
 </tile>
 <tile id="51" type="gate">
  <properties>
   <property name="param" value="orange_y"/>
  </properties>
 </tile>
 <tile id="52" type="gate">
  <properties>
   <property name="param" value="orange_ys"/>
  </properties>
 </tile>
 <tile id="53" type="gate">
  <properties>
   <property name="param" value="dblue_x"/>
  </properties>
 </tile>
 <tile id="54" type="gate">
  <properties>
   <property name="param" value="dblue_y"/>
  </properties>
 </tile>
 <tile id="55" type="gate">
  <properties>
   <property name="param" value="dblue_ys"/>
  </properties>
 </tile>
 <tile id="56" type="gate">
  <properties>
   <property name="param" value="gray_x"/>
  </properties>
 </tile>
 <tile id="57" type="gate">
  <properties>
   <property name="param" value="gray_y"/>
  </properties>
 </tile>
 <tile id="58" type="gate">
  <properties>
   <property name="param" value="gray_ys"/>
  </properties>
 </tile>
 <tile id="59" type="gate">
  <properties>
   <property name="param" value="green_x2"/>
  </properties>
 </tile>
 <tile id="60" type="gate">
  <properties>
   <property name="param" value="green_x"/>
  </properties>
 </tile>
 <tile id="61" type="gate">
  <properties>
   <property name="param" value="green_y"/>
  </properties>
 </tile>
 <tile id="62" type="gate">
  <properties>
   <property name="param" value="green_ys"/>
  </properties>
 </tile>
 <tile id="63" type="gate">
  <properties>
   <property name="param" value="ygreen_y"/>
  </properties>
 </tile>
 <tile id="64" type="gate">
  <properties>
   <property name="param" value="ygreen_ys"/>
  </properties>
 </tile>
 <tile id="65" type="gate">
  <properties>
   <property name="param" value="brown_x"/>
  </properties>
 </tile>
 <tile id="66" type="gate">
  <properties>
   <property name="param" value="brown_y"/>
  </properties>
 </tile>
 <tile id="67" type="gate">
  <properties>
   <property name="param" value="brown_ys"/>
  </properties>
 </tile>
 <tile id="68" type="gate">
  <properties>
   <property name="param" value="red_x"/>
  </properties>
 </tile>
 <tile id="69" type="gate">
  <properties>
   <property name="param" value="red_y"/>
  </properties>
 </tile>
 <tile id="70" type="gate">
  <properties>
   <property name="param" value="red_ys"/>
  </properties>
 </tile>
 <tile id="71" type="gate">
  <properties>
   <property name="param" value="yellow_x"/>
  </properties>
 </tile>
 <tile id="72" type="gate">
  <properties>
   <property name="param" value="blue_x"/>
  </properties>
 </tile>
 <tile id="73" type="gate">
  <properties>
   <property name="param" value="blue_y"/>
  </properties>
 </tile>
 <tile id="74" type="gate">
  <properties>
   <property name="param" value="blue_ys"/>
  </properties>
 </tile>
 <tile id="75" type="gate">
  <properties>
   <property name="param" value="pink_x"/>
  </properties>
 </tile>
 <tile id="76" type="gate">
  <properties>
   <property name="param" value="pink_y"/>
  </properties>
 </tile>
 <tile id="77" type="gate">
  <properties>
   <property name="param" value="pink_ys"/>
  </properties>
 </tile>
 <tile id="78" type="gate">
  <properties>
   <property name="param" value="purple_x"/>
  </properties>
 </tile>
 <tile id="79" type="gate">
  <properties>
   <property name="param" value="purple_y"/>
  </properties>
 </tile>
 <tile id="80" type="gate">
  <properties>
   <property name="param" value="purple_ys"/>
  </properties>
 </tile>
 <tile id="81" type="gate">
  <properties>
   <property name="param" value="red2_y"/>
  </properties>
 </tile>
 <tile id="82" type="gate">
  <properties>
   <property name="param" value="red2_ys"/>
  </properties>
 </tile>
 <tile id="83" type="tbox_swt"/>
 <tile id="84" type="toge"/>
 <tile id="85" type="toge_1001"/>
 <tile id="86" type="nezumicont"/>
 <tile id="87" type="colorpole"/>
 <tile id="88" type="dia"/>
 <tile id="89" type="lanced"/>
 <tile id="90" type="allbtncont"/>
 <tile id="91" type="allbtncont2"/>
 <tile id="92" type="allbtncont7000"/>
 <tile id="93" type="train"/>
 <tile id="94" type="countblock"/>
 <tile id="95" type="moai"/>
 <tile id="96" type="arrowGhostCont"/>
 <tile id="97" type="fallstone"/>
 <tile id="98" type="hibi"/>
 <tile id="99" type="grave_fire"/>
 <tile id="100" type="clearBlock"/>
 <tile id="101" type="hikariSwtb2"/>
 <tile id="102" type="hikariSwtb1"/>
 <tile id="103" type="hikariSwt1f"/>
 <tile id="104" type="hikariSwt2f"/>
 <tile id="105" type="blockSwt1000_1"/>
 <tile id="106" type="blockSwt1000_2"/>
 <tile id="107" type="blockSwt1000"/>
 <tile id="108" type="blockSwt10002"/>
 <tile id="109" type="blockSwt1002"/>
 <tile id="110" type="blockSwt10022"/>
 <tile id="111" type="blockSwt1004"/>
 <tile id="112" type="blockSwt2002"/>
 <tile id="113" type="blockSwt3000"/>
 <tile id="114" type="blockSwt3001"/>
 <tile id="115" type="blockSwt5002"/>
 <tile id="116" type="blockSwt20001"/>
 <tile id="117" type="blockSwt20002"/>
 <tile id="118" type="blockSwt7002"/>
 <tile id="119" type="blockSwt8001"/>
 <tile id="120" type="blockSwt2001_1"/>
 <tile id="121" type="blockSwt2001_2"/>
 <tile id="122" type="blockSwt2001_3"/>
 <tile id="123" type="blockSwt4000_1"/>
 <tile id="124" type="blockSwt4000_2"/>
 <tile id="125" type="blockSwt4000_c"/>
 <tile id="126" type="blockSwt5001_1"/>
 <tile id="127" type="blockSwt5001_2"/>
 <tile id="128" type="blockSwt5001_3"/>
 <tile id="129" type="blockSwt6001"/>
 <tile id="130" type="blockSwt7000"/>
 <tile id="131" type="g_sraim"/>
 <tile id="132" type="r_sraim"/>
 <tile id="133" type="b_sraim"/>
 <tile id="134" type="ghost"/>
 <tile id="135" type="hari"/>
 <tile id="136" type="rogueGhost"/>
 <tile id="137" type="rogueGhostRev"/>
</tileset>
