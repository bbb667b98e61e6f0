-- ---------------------------------------------------------------- favourites
-- The demo administrator keeps the course plan and the working-time records among the favourites.
INSERT INTO systab_benutzer_fav (Benutzer_ID, Fav_Data) VALUES
    (1, '<?xml version="1.0" encoding="UTF-8"?><UserFav><Fav DisplayText="Kursplanung" TAction="Action_ShowKursplan" Visible="True" IsUserGroup_Fav="False" UserGroup_ID="0"/><Fav DisplayText="Arbeitszeitnachweis" TAction="Action_Show_FRAME_AZN" Visible="True" IsUserGroup_Fav="False" UserGroup_ID="0"/></UserFav>\n');
