"""The game's UI shell: the translation table (every shown text in eleven languages), the pop-ups
(parental check, rate-me stars), the dialog boxes (parents' corner, quit), their event data (the
addresses), and the back-key receivers of the menu and the levels.

make_scenes calls menu(objects) and level(objects) on a scene's objects just before it writes them: they
add this module's objects and components and bind every label whose text the table knows to its entry.
finish() writes the table, the pop-up and dialog templates and the dialog boxes, each with its own ids.
"""
import scene_builders as sb
from scenes_child_ui import icon_child, picture

LANGS = ["English", "French", "German", "Spanish", "Italian", "Portuguese", "Dutch", "ChineseSimplified",
         "ChineseTraditional", "Japanese", "Arabic"]
# A TrueType font with Chinese and Japanese glyphs (Debian: fonts-droid-fallback); read only when one of
# those languages is active.
CJK_FONT = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"

STORE_PAGE = "https://worbel.example/store/worbel-colors"
WEBSITE = "https://worbel.example"
SUPPORT_MAIL = "support@worbel.example"

W = {  # world names, per language in LANGS order
    "Forest": ["Forest", "Forêt", "Wald", "Bosque", "Foresta", "Floresta", "Bos", "森林", "森林", "もり", "الغابة"],
    "Underwater": ["Underwater", "Sous l'eau", "Unterwasser", "Bajo el agua", "Sott'acqua", "No mar", "Onder water",
                   "海底", "海底", "うみ", "تحت الماء"],
    "Candy": ["Candy", "Bonbons", "Süßes", "Dulces", "Dolci", "Doces", "Snoep", "糖果", "糖果", "おかし", "الحلوى"],
    "Farm": ["Farm", "Ferme", "Bauernhof", "Granja", "Fattoria", "Fazenda", "Boerderij", "农场", "農場", "のうじょう",
             "المزرعة"],
}
PLAY = ["Play {}", "Jouer : {}", "Spielen: {}", "Jugar: {}", "Gioca: {}", "Jogar: {}", "Spelen: {}", "开始：{}",
        "開始：{}", "{}であそぶ", "العب: {}"]

# (category, English, [the other ten languages in LANGS order])
TABLE = [
    ("Menu", "colour the world!", ["colorie le monde !", "mal die Welt bunt!", "¡colorea el mundo!",
                                   "colora il mondo!", "pinte o mundo!", "kleur de wereld!", "给世界涂上颜色！",
                                   "給世界塗上顏色！", "せかいをぬろう！", "لوّن العالم!"]),
] + [("Menu", w, W[w][1:]) for w in W] + [
    ("Menu", PLAY[0].format(w), [PLAY[i].format(W[w][i]) for i in range(1, len(LANGS))]) for w in W] + [
    ("Menu", "Grown-ups", ["Parents", "Eltern", "Padres", "Genitori", "Pais", "Ouders", "家长", "家長", "おとな",
                           "الأهل"]),
    ("Level", "Mix colours!", ["Mélange-les !", "Farben mischen!", "¡A mezclar!",
                               "Mescola i colori!", "Misture as cores!", "Meng de kleuren!", "混合颜色！", "混合顏色！",
                               "いろをまぜよう！", "اخلط الألوان!"]),
    ("Level", "Mix", ["Mixer", "Mixen", "Mezcla", "Mixa", "Mistura", "Meng", "混合", "混合", "まぜる", "اخلط"]),
    ("Level", "OK", ["OK", "OK", "Listo", "OK", "OK", "OK", "好了", "好了", "できた", "تم"]),
    ("Level", "Touch", ["Toucher", "Tippen", "Tocar", "Tocca", "Tocar", "Tikken", "触摸", "觸摸", "さわる", "المس"]),
    ("Level", "Ball", ["Balle", "Ball", "Pelota", "Palla", "Bola", "Bal", "球", "球", "ボール", "كرة"]),
    ("Level", "Photo", ["Photo", "Foto", "Foto", "Foto", "Foto", "Foto", "拍照", "拍照", "しゃしん", "صورة"]),
    ("Level", "Album", ["Album", "Album", "Álbum", "Album", "Álbum", "Album", "相册", "相簿", "アルバム", "ألبوم"]),
    ("Level", "Snap", ["Clic !", "Klick!", "¡Clic!", "Scatta", "Clique", "Klik!", "咔嚓", "咔嚓", "パシャ", "التقط"]),
    ("Level", "Bin", ["Jeter", "Weg", "Borrar", "Butta", "Apagar", "Weg", "删除", "刪除", "すてる", "احذف"]),
    ("Level", "Home", ["Menu", "Start", "Inicio", "Menu", "Início", "Start", "主页", "主頁", "ホーム", "الرئيسية"]),
    ("Parents", "For grown-ups: type your year of birth",
     ["Pour les adultes : tapez votre année de naissance", "Für Erwachsene: Geben Sie Ihr Geburtsjahr ein",
      "Para adultos: escriba su año de nacimiento", "Per gli adulti: digitate l'anno di nascita",
      "Para adultos: digite o seu ano de nascimento", "Voor volwassenen: typ uw geboortejaar",
      "家长请输入您的出生年份", "家長請輸入您的出生年份", "おとなのかたへ：うまれた年を入力してください",
      "للكبار: اكتب سنة ميلادك"]),
    ("Parents", "Erase", ["Effacer", "Löschen", "Borrar", "Cancella", "Apagar", "Wissen", "删除", "刪除", "けす",
                          "امسح"]),
    ("Parents", "Grown-ups' corner", ["Coin des parents", "Elternecke", "Rincón de los padres", "Angolo dei genitori",
                                      "Cantinho dos pais", "Ouderhoek", "家长专区", "家長專區", "おとなのコーナー",
                                      "ركن الأهل"]),
    ("Parents", "Rate this game", ["Noter ce jeu", "Spiel bewerten", "Valorar este juego", "Valuta questo gioco",
                                   "Avaliar este jogo", "Beoordeel dit spel", "给游戏评分", "為遊戲評分",
                                   "ゲームを評価する", "قيّم هذه اللعبة"]),
    ("Parents", "Send us a message", ["Nous écrire", "Schreiben Sie uns", "Escríbanos", "Scriveteci",
                                      "Escreva-nos", "Stuur ons een bericht", "给我们留言", "給我們留言",
                                      "メッセージを送る", "راسلنا"]),
    ("Parents", "Our website", ["Notre site web", "Unsere Website", "Nuestro sitio web", "Il nostro sito",
                                "O nosso site", "Onze website", "我们的网站", "我們的網站", "ウェブサイト", "موقعنا"]),
    ("Parents", "Quit the game", ["Quitter le jeu", "Spiel beenden", "Salir del juego", "Esci dal gioco",
                                  "Sair do jogo", "Spel afsluiten", "退出游戏", "退出遊戲", "ゲームをやめる",
                                  "الخروج من اللعبة"]),
    ("Parents", "Close", ["Fermer", "Schließen", "Cerrar", "Chiudi", "Fechar", "Sluiten", "关闭", "關閉", "とじる",
                          "إغلاق"]),
    ("Parents", "Do you like this game?", ["Ce jeu vous plaît ?", "Gefällt Ihnen das Spiel?", "¿Le gusta este juego?",
                                           "Vi piace questo gioco?", "Gosta deste jogo?", "Vindt u dit spel leuk?",
                                           "您喜欢这款游戏吗？", "您喜歡這款遊戲嗎？", "このゲームは気に入りましたか？",
                                           "هل تعجبك هذه اللعبة؟"]),
    ("Parents", "Rate", ["Noter", "Bewerten", "Valorar", "Valuta", "Avaliar", "Beoordelen", "评分", "評分", "評価する",
                         "قيّم"]),
    ("Parents", "Tell us how we can do better",
     ["Dites-nous ce que nous pouvons améliorer", "Sagen Sie uns, was wir besser machen können",
      "Díganos qué podemos mejorar", "Diteci cosa possiamo migliorare", "Diga-nos o que podemos melhorar",
      "Vertel ons wat we beter kunnen doen", "告诉我们可以改进的地方", "告訴我們可以改進的地方",
      "よりよくするためにご意見をください", "أخبرنا كيف يمكننا التحسين"]),
    ("Parents", "[Write your message above this line]",
     ["[Écrivez votre message au-dessus de cette ligne]", "[Schreiben Sie Ihre Nachricht über diese Zeile]",
      "[Escriba su mensaje encima de esta línea]", "[Scrivete il messaggio sopra questa riga]",
      "[Escreva a sua mensagem acima desta linha]", "[Schrijf uw bericht boven deze regel]",
      "[请在此行上方写下您的留言]", "[請在此行上方寫下您的留言]", "[この行の上にメッセージを書いてください]",
      "[اكتب رسالتك فوق هذا السطر]"]),
    ("Dialogs", "Leave the game?", ["Quitter le jeu ?", "Spiel verlassen?", "¿Salir del juego?",
                                    "Uscire dal gioco?", "Sair do jogo?", "Het spel verlaten?", "要退出游戏吗？",
                                    "要退出遊戲嗎？", "ゲームをやめますか？", "هل تريد مغادرة اللعبة؟"]),
    ("Dialogs", "Quit", ["Quitter", "Beenden", "Salir", "Esci", "Sair", "Stoppen", "退出", "退出", "やめる", "خروج"]),
    ("Dialogs", "Keep playing", ["Continuer", "Weiterspielen", "Seguir jugando", "Continua", "Continuar",
                                 "Verder spelen", "继续玩", "繼續玩", "つづける", "تابع اللعب"]),
]
CATEGORIES = ["Menu", "Level", "Parents", "Dialogs"]

# The gate's second step: a sum written in words (numbers one to twenty), per language in LANGS order.
NUMBER_WORDS = [
    ["one", "un", "eins", "uno", "uno", "um", "een", "一", "一", "一", "واحد"],
    ["two", "deux", "zwei", "dos", "due", "dois", "twee", "二", "二", "二", "اثنان"],
    ["three", "trois", "drei", "tres", "tre", "três", "drie", "三", "三", "三", "ثلاثة"],
    ["four", "quatre", "vier", "cuatro", "quattro", "quatro", "vier", "四", "四", "四", "أربعة"],
    ["five", "cinq", "fünf", "cinco", "cinque", "cinco", "vijf", "五", "五", "五", "خمسة"],
    ["six", "six", "sechs", "seis", "sei", "seis", "zes", "六", "六", "六", "ستة"],
    ["seven", "sept", "sieben", "siete", "sette", "sete", "zeven", "七", "七", "七", "سبعة"],
    ["eight", "huit", "acht", "ocho", "otto", "oito", "acht", "八", "八", "八", "ثمانية"],
    ["nine", "neuf", "neun", "nueve", "nove", "nove", "negen", "九", "九", "九", "تسعة"],
    ["ten", "dix", "zehn", "diez", "dieci", "dez", "tien", "十", "十", "十", "عشرة"],
    ["eleven", "onze", "elf", "once", "undici", "onze", "elf", "十一", "十一", "十一", "أحد عشر"],
    ["twelve", "douze", "zwölf", "doce", "dodici", "doze", "twaalf", "十二", "十二", "十二", "اثنا عشر"],
    ["thirteen", "treize", "dreizehn", "trece", "tredici", "treze", "dertien", "十三", "十三", "十三", "ثلاثة عشر"],
    ["fourteen", "quatorze", "vierzehn", "catorce", "quattordici", "catorze", "veertien", "十四", "十四", "十四",
     "أربعة عشر"],
    ["fifteen", "quinze", "fünfzehn", "quince", "quindici", "quinze", "vijftien", "十五", "十五", "十五", "خمسة عشر"],
    ["sixteen", "seize", "sechzehn", "dieciséis", "sedici", "dezesseis", "zestien", "十六", "十六", "十六",
     "ستة عشر"],
    ["seventeen", "dix-sept", "siebzehn", "diecisiete", "diciassette", "dezessete", "zeventien", "十七", "十七",
     "十七", "سبعة عشر"],
    ["eighteen", "dix-huit", "achtzehn", "dieciocho", "diciotto", "dezoito", "achttien", "十八", "十八", "十八",
     "ثمانية عشر"],
    ["nineteen", "dix-neuf", "neunzehn", "diecinueve", "diciannove", "dezenove", "negentien", "十九", "十九", "十九",
     "تسعة عشر"],
    ["twenty", "vingt", "zwanzig", "veinte", "venti", "vinte", "twintig", "二十", "二十", "二十", "عشرون"],
]
SUM_QUESTION = ("Now type the answer: {0} plus {1}",
                ["Tapez maintenant le résultat : {0} plus {1}", "Geben Sie jetzt das Ergebnis ein: {0} plus {1}",
                 "Ahora escriba el resultado: {0} más {1}", "Ora digitate il risultato: {0} più {1}",
                 "Agora digite o resultado: {0} mais {1}", "Typ nu de uitkomst: {0} plus {1}",
                 "请输入答案：{0}加{1}", "請輸入答案：{0}加{1}", "答えを入力してください：{0}たす{1}",
                 "اكتب الناتج الآن: {0} زائد {1}"])
TABLE += [("Parents", SUM_QUESTION[0], SUM_QUESTION[1])] + [("Parents", w[0], w[1:]) for w in NUMBER_WORDS]

# The parents' corner's settings (their labels show each setting's value, filled in by CornerButton).
CATEGORIES.append("Corner")
TABLE += [
    ("Corner", "Settings", ["Réglages", "Einstellungen", "Ajustes", "Impostazioni", "Configurações", "Instellingen",
                            "设置", "設定", "せってい", "الإعدادات"]),
    ("Corner", "Language: {0}", ["Langue : {0}", "Sprache: {0}", "Idioma: {0}", "Lingua: {0}", "Idioma: {0}",
                                 "Taal: {0}", "语言：{0}", "語言：{0}", "ことば：{0}", "اللغة: {0}"]),
    ("Corner", "Music: on", ["Musique : oui", "Musik: an", "Música: sí", "Musica: sì", "Música: sim", "Muziek: aan",
                             "音乐：开", "音樂：開", "おんがく：オン", "الموسيقى: تشغيل"]),
    ("Corner", "Music: off", ["Musique : non", "Musik: aus", "Música: no", "Musica: no", "Música: não",
                              "Muziek: uit", "音乐：关", "音樂：關", "おんがく：オフ", "الموسيقى: إيقاف"]),
    ("Corner", "Sounds: on", ["Sons : oui", "Geräusche: an", "Sonidos: sí", "Suoni: sì", "Sons: sim",
                              "Geluiden: aan", "音效：开", "音效：開", "こうかおん：オン", "الأصوات: تشغيل"]),
    ("Corner", "Sounds: off", ["Sons : non", "Geräusche: aus", "Sonidos: no", "Suoni: no", "Sons: não",
                               "Geluiden: uit", "音效：关", "音效：關", "こうかおん：オフ", "الأصوات: إيقاف"]),
    ("Corner", "Play time: no limit",
     ["Temps de jeu : illimité", "Spielzeit: unbegrenzt", "Tiempo de juego: sin límite",
      "Tempo di gioco: illimitato", "Tempo de jogo: sem limite",
      "Speeltijd: onbeperkt", "游戏时间：不限", "遊戲時間：不限",
      "あそぶじかん：せいげんなし", "وقت اللعب: بلا حد"]),
    ("Corner", "Play time: {0} min", ["Temps de jeu : {0} min", "Spielzeit: {0} Min.", "Tiempo de juego: {0} min",
                                      "Tempo di gioco: {0} min", "Tempo de jogo: {0} min", "Speeltijd: {0} min",
                                      "游戏时间：{0}分钟", "遊戲時間：{0}分鐘", "あそぶじかん：{0}ふん",
                                      "وقت اللعب: {0} دقيقة"]),
    ("Corner", "Delete all photos", ["Effacer toutes les photos", "Alle Fotos löschen", "Borrar todas las fotos",
                                     "Elimina tutte le foto", "Apagar todas as fotos", "Alle foto's wissen",
                                     "删除所有照片", "刪除所有照片", "しゃしんをぜんぶけす", "حذف كل الصور"]),
    ("Corner", "Delete every photo?", ["Effacer chaque photo ?", "Wirklich jedes Foto löschen?",
                                       "¿Borrar cada foto?", "Eliminare ogni foto?", "Apagar cada foto?",
                                       "Elke foto wissen?", "要删除每一张照片吗？", "要刪除每一張照片嗎？",
                                       "すべてのしゃしんをけしますか？", "هل تريد حذف كل صورة؟"]),
    ("Corner", "Really? They cannot come back", ["Vraiment ? Elles ne reviendront pas",
                                                 "Sicher? Sie kommen nicht zurück", "¿Seguro? No se pueden recuperar",
                                                 "Sicuri? Non si possono recuperare", "Tem certeza? Não voltam mais",
                                                 "Zeker? Ze komen niet terug", "确定吗？删除后无法恢复",
                                                 "確定嗎？刪除後無法恢復", "ほんとうに？もとにもどせません",
                                                 "هل أنت متأكد؟ لا يمكن استعادتها"]),
    ("Corner", "Photos deleted", ["Photos effacées", "Fotos gelöscht", "Fotos borradas", "Foto eliminate",
                                  "Fotos apagadas", "Foto's gewist", "照片已删除", "照片已刪除", "しゃしんをけしました",
                                  "تم حذف الصور"]),
    ("Corner", "Start a world again:", ["Recommencer un monde :", "Eine Welt neu beginnen:",
                                        "Empezar un mundo de nuevo:", "Ricomincia un mondo:",
                                        "Recomeçar um mundo:", "Een wereld opnieuw beginnen:", "重新开始一个世界：",
                                        "重新開始一個世界：", "せかいをさいしょから：", "ابدأ عالمًا من جديد:"]),
    ("Corner", "Hold to quit", ["Maintenir pour quitter", "Zum Beenden halten", "Mantén para salir",
                                "Tieni premuto per uscire", "Segure para sair", "Vasthouden om te stoppen",
                                "按住退出", "按住退出", "ながおしでやめる", "اضغط مطولًا للخروج"]),
    ("Corner", "This link did not open. Here is the address to copy:",
     ["Ce lien ne s'est pas ouvert. Voici l'adresse à copier :",
      "Dieser Link ließ sich nicht öffnen. Hier die Adresse zum Kopieren:",
      "Este enlace no se abrió. Esta es la dirección para copiar:",
      "Questo link non si è aperto. Ecco l'indirizzo da copiare:",
      "Este link não abriu. Aqui está o endereço para copiar:",
      "Deze link ging niet open. Hier is het adres om te kopiëren:",
      "此链接无法打开。请复制以下地址：", "此連結無法開啟。請複製以下地址：",
      "リンクをひらけませんでした。このアドレスをコピーしてください：",
      "تعذّر فتح هذا الرابط. إليك العنوان لنسخه:"]),
    ("Corner", "Save the photos", ["Enregistrer les photos", "Fotos speichern", "Guardar las fotos", "Salva le foto",
                                   "Salvar as fotos", "Foto's bewaren", "保存照片", "儲存照片", "しゃしんをほぞん",
                                   "حفظ الصور"]),
    # {0}: the folder, as "~/Pictures/Worbel Colors"
    ("Corner", "Saved in {0}", ["Enregistrées dans {0}", "Gespeichert in {0}", "Guardadas en {0}", "Salvate in {0}",
                                "Salvas em {0}", "Bewaard in {0}", "已保存到{0}", "已儲存到{0}", "{0}にほぞんしました",
                                "حُفظت في {0}"]),
    ("Corner", "Saving photos: {0} of {1}", ["Enregistrement : {0} sur {1}", "Speichern: {0} von {1}",
                                             "Guardando: {0} de {1}", "Salvataggio: {0} di {1}",
                                             "Salvando: {0} de {1}", "Bewaren: {0} van {1}", "正在保存：{0}/{1}",
                                             "正在儲存：{0}/{1}", "ほぞんちゅう：{0}/{1}", "جارٍ الحفظ: {0} من {1}"]),
    ("Corner", "Photos downloaded", ["Photos téléchargées", "Fotos heruntergeladen", "Fotos descargadas",
                                     "Foto scaricate", "Fotos baixadas", "Foto's gedownload", "照片已下载", "照片已下載",
                                     "しゃしんをダウンロードしました", "تم تنزيل الصور"]),
    ("Corner", "The photos could not be saved", ["Les photos n'ont pas pu être enregistrées",
                                                 "Die Fotos konnten nicht gespeichert werden",
                                                 "No se pudieron guardar las fotos",
                                                 "Non è stato possibile salvare le foto",
                                                 "Não foi possível salvar as fotos",
                                                 "De foto's konden niet worden bewaard", "无法保存照片", "無法儲存照片",
                                                 "しゃしんをほぞんできませんでした", "تعذّر حفظ الصور"]),
]
# Each language named in its own words, in LANGS order (the language button shows these).
LANGUAGE_NAMES = ["English", "Français", "Deutsch", "Español", "Italiano", "Português", "Nederlands", "简体中文",
                  "繁體中文", "日本語", "العربية"]


def index_of(english):
    """(category index, entry index) of an English text, or None."""
    for c, cat in enumerate(CATEGORIES):
        entries = [e for e in TABLE if e[0] == cat]
        for i, e in enumerate(entries):
            if e[1] == english:
                return c, i
    return None


def translation_asset():
    for cat, en, others in TABLE:
        assert len(others) == len(LANGS) - 1, f"{cat}/{en}: {len(others)} translations"
    cats = []
    for cat in CATEGORIES:
        cats.append({"name": cat, "entries": [{"name": en, "texts": [en] + others}
                                              for c, en, others in TABLE if c == cat]})
    fonts = [{"lang": lang, "path": CJK_FONT} for lang in ("ChineseSimplified", "ChineseTraditional", "Japanese")]
    return {"type": "TranslationAsset", "langs": LANGS, "fonts": fonts, "categories": cats}


def tdata(english):
    c, e = index_of(english)
    return {"category": c, "catName": CATEGORIES[c], "entry": e, "entName": english}


def translation_comp(english):
    return {"type": "Translation", **tdata(english)}


def bind_labels(node):
    """Adds a Translation beside every Text whose text the table knows, in a scene or template tree."""
    if isinstance(node, list):
        for n in node:
            bind_labels(n)
        return
    if not isinstance(node, dict):
        return
    comps = node.get("components", [])
    texts = [c for c in comps if c.get("type") == "Text"]
    if texts and not any(c.get("type") == "Translation" for c in comps) and index_of(texts[0].get("text", "")):
        comps.append(translation_comp(texts[0]["text"]))
    for key in ("children", "objects", "object"):
        if key in node:
            bind_labels(node[key])


def find(node, name):
    if isinstance(node, list):
        for n in node:
            f = find(n, name)
            if f:
                return f
        return None
    if node.get("name") == name:
        return node
    for key in ("children", "objects"):
        if key in node:
            f = find(node[key], name)
            if f:
                return f
    return None


# ---------------------------------------------------------------------------------------------------
# Templates


def pop_up_root(ids, name, manager, panel_children):
    panel = sb.ui(ids, "Panel", sb.rect(**sb.STRETCH), [sb.comp("Image", color=sb.hexrgba("#1b1b3a", 0.75),
                                                                raycastTarget=True)], panel_children, oid="panel")
    manager["panel"] = "#panel"
    # The grown-ups' screens read in the language's direction: mirrored for Arabic.
    return sb.canvas(ids, name, 32000, [manager, sb.comp("LayoutMirror")], [panel])


# Numbers read left to right in every language: a keypad and the slots of a number keep their order in a
# mirrored screen.
def left_to_right():
    return {"type": "LayoutMirror", "direction": 1}


# Every button is at least this big (reference units): a tenth of the screen's short side on every shape.
BIG = 128


# The keypad's keys: their coloured face (inside the white border) is itself a tenth of the short side,
# also in portrait, where the pop-up follows the screen's width.
KEY = BIG + 12


def close_x(ids, oid):
    return sb.button(ids, "Close", sb.rect((1, 1), pivot=(1, 1), size=(BIG, BIG), pos=(-10, -10)), "#e63946", "x", 48,
                     oid=oid)


def parental_check():
    ids = sb.Ids()
    slot = sb.ui(ids, "Slot", sb.rect((0.5, 0.5), size=(90, 110)), [sb.comp("Image", color=sb.hexrgba("#edf2fb"),
                                                                            raycastTarget=False)], [
        sb.label(ids, "Number", "0", 64, "#3d405b"),
        sb.ui(ids, "Marker", sb.rect((0.5, 0), pivot=(0.5, 0), size=(50, 8), pos=(0, 18)),
              [sb.comp("Image", color=sb.hexrgba("#9b5de5"), raycastTarget=False)])])
    answers = sb.ui(ids, "Answers", sb.rect((0.5, 1), pivot=(0.5, 1), size=(440, 110), pos=(0, -150)),
                    [sb.comp("HorizontalLayoutGroup", spacing=20, childAlignment=4, childControlWidth=False,
                             childControlHeight=False, childForceExpandWidth=False, childForceExpandHeight=False),
                     left_to_right()],
                    [slot], oid="answers")
    key = sb.button(ids, "Key", sb.rect((0.5, 0.5), size=(KEY, KEY)), "#118ab2", "0", 56)
    keys = sb.ui(ids, "Keys", sb.rect((0, 0), pivot=(0, 0), size=(5 * KEY + 4 * 12, 2 * KEY + 12), pos=(24, 12)),
                 [sb.comp("GridLayoutGroup", cellSize=[KEY, KEY], spacing=[12, 12], constraint=1, constraintCount=5),
                  left_to_right()],
                 [key], oid="keys")
    erase = sb.button(ids, "Erase", sb.rect((1, 0), pivot=(1, 0), size=(KEY, 2 * KEY + 12), pos=(-24, 12)), "#ffb703",
                      "Erase", 26, oid="erase")
    title = sb.label(ids, "Title", "For grown-ups: type your year of birth", 30, "#3d405b",
                     sb.rect((0, 1), pivot=(0, 1), size=(700, 130), pos=(24, -10)))
    title["id"] = "yearq"
    extra, fields = gate_extras(ids)
    window = sb.ui(ids, "Window", sb.rect((0.5, 0.5), size=(960, 700)), [sb.comp("Image", color=sb.hexrgba("#ffffff"),
                                                                                 raycastTarget=True)],
                   [title, answers, keys, erase, close_x(ids, "close")] + extra)
    manager = sb.comp("ParentalCheckManager", rootAnswers="#answers", rootButtons="#keys", buttonErase="#erase",
                      buttonsQuit=["#close"], delayQuit=0.3,
                      yearRange={"limitMin": 0, "limitMax": 999, "min": 18, "max": 120}, **fields)
    root = pop_up_root(ids, "ParentalCheck", manager, [window])
    bind_labels(root)
    sb.write_json("templates/ParentalCheck.json", {"object": root})


def gate_extras(ids):
    """What makes the parental check hold: the sum in words after the year, the lock over the keypad (a
    padlock and a bar that empties while it lasts) and the soft sound of a wrong entry. Returns the window's
    extra children and the manager's extra fields."""
    sum_q = sb.label(ids, "SumQuestion", " ", 30, "#3d405b",
                     sb.rect((0, 1), pivot=(0, 1), size=(700, 130), pos=(24, -10)))
    sum_q["id"] = "sumq"
    sum_q["active"] = False
    fill = sb.ui(ids, "LockFill", sb.rect((0, 0), (1, 1), pivot=(0, 0.5), size=(0, 0)),
                 [sb.comp("Image", color=sb.hexrgba("#9b5de5"), raycastTarget=False)], oid="lockfill")
    bar = sb.ui(ids, "LockBar", sb.rect((0.5, 0), pivot=(0.5, 0), size=(420, 28), pos=(0, 24)),
                [sb.comp("Image", color=sb.hexrgba("#dee2e6"), raycastTarget=False)], [fill])
    padlock = sb.ui(ids, "Padlock", sb.rect((0.5, 0.5), size=(150, 150), pos=(0, 30)),
                    [{"type": "RawImage", "texture": "@icons/padlock.png", "color": [1, 1, 1, 1],
                      "raycastTarget": False}])
    # Over the keypad and the erase key; it takes the taps a locked keypad would not.
    lock = sb.ui(ids, "Lock", sb.rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 2 * KEY + 36), pos=(0, 0)),
                 [sb.comp("Image", color=sb.hexrgba("#ffffff", 0.92), raycastTarget=True)], [padlock, bar],
                 active=False, oid="lock")
    sound = sb.ui(ids, "WrongSound", sb.rect((0.5, 0.5), size=(1, 1)),
                  [sb.comp("AudioSource", clip="@sounds/not_now.wav", playOnAwake=False, volume=0.8)], oid="wrongsound")
    fields = {"askSum": True, "yearQuestion": "#yearq", "sumQuestion": "#sumq", "sumText": tdata(SUM_QUESTION[0]),
              "numberWords": [tdata(w[0]) for w in NUMBER_WORDS], "lockPicture": "#lock", "lockFill": "#lockfill",
              "shakeTarget": "#answers", "wrongSound": "#wrongsound"}
    return [sum_q, lock, sound], fields


def rate_me():
    ids = sb.Ids()
    stars = []
    for i in range(5):
        stars.append(sb.button(ids, f"Star{i}", sb.rect((0.5, 0.5), size=(BIG, BIG), pos=(-284 + i * 142, 20)),
                               "#ced4da",
                               children=[sb.ui(ids, "StarFull", sb.rect((0, 0), (1, 1), size=(-24, -24)),
                                               [sb.comp("Image", color=sb.hexrgba("#ffd60a"), raycastTarget=False)],
                                               active=False)], oid=f"star{i}"))
    validate = sb.button(ids, "Validate", sb.rect((0.5, 0), pivot=(0.5, 0), size=(300, BIG), pos=(0, 20)), "#2dc653",
                         "Rate",
                         34, oid="validate")
    stars_panel = sb.ui(ids, "Stars", sb.rect(**sb.STRETCH), [], [
        sb.label(ids, "Question", "Do you like this game?", 38, "#3d405b",
                 sb.rect((0, 1), pivot=(0, 1), size=(620, 110), pos=(24, -20)))] + stars + [validate],
                        active=False, oid="stars")
    send = sb.button(ids, "SendMail", sb.rect((0.5, 0), pivot=(0.5, 0), size=(460, BIG), pos=(0, 20)), "#9b5de5",
                     "Send us a message", 32, oid="sendmail",
                     extra=[sb.comp("Tools.SendMail", email=SUPPORT_MAIL, subject="Feedback", platform="Linux",
                                    useParentalControl=False,
                                    writingInstructions=tdata("[Write your message above this line]"))])
    mail_panel = sb.ui(ids, "Mail", sb.rect(**sb.STRETCH), [], [
        sb.label(ids, "Ask", "Tell us how we can do better", 34, "#3d405b",
                 sb.rect((0, 1), pivot=(0, 1), size=(620, 160), pos=(24, -20))), send], active=False, oid="mail")
    window = sb.ui(ids, "Window", sb.rect((0.5, 0.5), size=(780, 480)), [sb.comp("Image", color=sb.hexrgba("#ffffff"),
                                                                                 raycastTarget=True)],
                   [stars_panel, mail_panel, close_x(ids, "close")])
    manager = sb.comp("RateMeStore", rateMePanel="#stars", mailPanel="#mail", sendMail="#sendmail",
                      stars=[f"#star{i}" for i in range(5)], validate="#validate", buttonsQuit=["#close"],
                      delayQuit=0.3, requestOpensPopUp=True)
    root = pop_up_root(ids, "RateMe", manager, [window])
    bind_labels(root)
    sb.write_json("templates/RateMePopUp.json", {"object": root})


def dialogs():
    ids = sb.Ids()
    content = sb.ui(ids, "Content", sb.rect((0.5, 1), pivot=(0.5, 1), size=(720, 520), pos=(0, -140)),
                    [sb.comp("VerticalLayoutGroup", spacing=14, childAlignment=1, childControlWidth=False,
                             childControlHeight=False, childForceExpandWidth=False, childForceExpandHeight=False)],
                    oid="content")
    x = close_x(ids, "closex")
    x["components"].append(sb.comp("ReturnHome"))
    sb.clicks(x)[:] = [sb.call(x, "ReturnHome", "Close")]
    window = sb.ui(ids, "Window", sb.rect((0.5, 0.5), size=(800, 680)), [sb.comp("Image", color=sb.hexrgba("#ffffff"),
                                                                                 raycastTarget=True)], [content, x])
    root = sb.ui(ids, "DialogWindow", sb.rect(**sb.STRETCH), [
        sb.comp("Image", color=sb.hexrgba("#1b1b3a", 0.75), raycastTarget=True),
        sb.comp("DialogBoxTemplate", contentTransform="#content", defaultButtonTemplate="@templates/DialogButton",
                defaultTextTemplate="@templates/DialogText"),
        # The back key closes the window as its x button would, and leaves the stack with it.
        sb.comp("BackButtonThroughUI", buttonExit="#closex"), sb.comp("LayoutMirror")], [window])
    sb.write_json("templates/DialogWindow.json", {"object": root})
    dialog_parts()
    sb.write_json("resources/DialogBoxEventData/GameLinks.json", {
        "type": "DialogBoxEventData", "IsDefault": True, "elements": [
            {"label": {"value": "storePage"}, "kind": "String", "text": STORE_PAGE},
            {"label": {"value": "website"}, "kind": "String", "text": WEBSITE},
            {"label": {"value": "supportMail"}, "kind": "String", "text": SUPPORT_MAIL}]})


def dialog_parts():
    """The templates a dialog box is filled with: its buttons, a line of text and a row."""
    def button_tpl(name, color, extra=()):
        ids = sb.Ids()
        b = sb.button(ids, name, sb.rect((0.5, 0.5), size=(350, BIG)), color, " ", 32, extra=list(extra))
        lbl = b["children"][1]
        lbl["components"].append({"type": "Translation"})
        sb.write_json(f"templates/{name}.json", {"object": b})

    button_tpl("DialogButton", "#118ab2")
    button_tpl("DialogLink", "#06d6a0", [sb.comp("Tools.LaunchLink", useParentalControl=False)])
    button_tpl("DialogMail", "#9b5de5", [sb.comp("Tools.SendMail", email=SUPPORT_MAIL, subject="Feedback",
                                                 platform="Linux", useParentalControl=False,
                                                 writingInstructions=tdata("[Write your message above this line]"))])
    button_tpl("DialogQuit", "#e63946", [sb.comp("ExitApps")])
    ids = sb.Ids()
    text = sb.ui(ids, "DialogText", sb.rect((0.5, 0.5), size=(720, 80)),
                 [sb.comp("Text", text="", fontSize=38, alignment=4, color=sb.hexrgba("#3d405b"), raycastTarget=False),
                  {"type": "Translation"}])
    sb.write_json("templates/DialogText.json", {"object": text})
    ids = sb.Ids()
    row = sb.ui(ids, "DialogRow", sb.rect((0.5, 0.5), size=(720, BIG)),
                [sb.comp("HorizontalLayoutGroup", spacing=16, childAlignment=4, childControlWidth=False,
                         childControlHeight=False, childForceExpandWidth=False, childForceExpandHeight=False)])
    sb.write_json("templates/DialogRow.json", {"object": row})


def row_of(label, *buttons, template="DialogRow"):
    """A dialog box's row of `buttons`."""
    return {"type": "Horizontal", "label": label, "horizontalTemplate": f"@templates/{template}",
            "elements": list(buttons)}


def btn(label, english=None, template=None, data=None):
    """A dialog box's button: its translated text, its template, the event data it sends."""
    e = {"type": "Button", "label": label}
    if english:
        e["buttonText"] = tdata(english)
    if template:
        e["buttonTemplate"] = f"@templates/{template}"
    if data:
        e["sendData"] = True
        e["idData"] = {"value": data}
    return e


def grown_up_dialogs():
    """The quit question (pictures: a door behind the parental check, a big play arrow), the parents'
    corner (its quit held to confirm) and its settings window."""
    grown_up_buttons()
    corner_buttons()
    wide_dialog_parts()
    grown_up_boxes()


def grown_up_buttons():
    """The quit question's picture buttons, the held quit and the settings opener."""
    def picture_tpl(name, color, icon, size, extra=()):
        ids = sb.Ids()
        b = sb.button(ids, name, sb.rect((0.5, 0.5), size=size), color, extra=list(extra))
        b["children"].append(icon_child(ids, icon))
        sb.write_json(f"templates/{name}.json", {"object": b})

    picture_tpl("DialogPlayOn", "#2dc653", "play", (300, 200))
    picture_tpl("DialogDoor", "#6c757d", "door", (BIG, BIG), [sb.comp("GrownUpQuit", throughGate=True)])

    ids = sb.Ids()
    hold = sb.button(ids, "DialogHoldQuit", sb.rect((0.5, 0.5), size=(350, BIG)), "#e63946", " ", 30, oid="holdquit")
    hold["children"][1]["components"].append({"type": "Translation"})
    fill = sb.ui(ids, "HoldFill", sb.rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 0)),
                 [sb.comp("Image", color=[1, 1, 1, 0.5], raycastTarget=False)], active=False, oid="holdfill")
    hold["children"].insert(1, fill)
    hold["components"] += [sb.comp("GrownUpQuit"), sb.comp("HoldToConfirm", holdSeconds=1.5, fill="#holdfill",
                                                           onConfirm=[sb.call(hold, "GrownUpQuit", "Quit")])]
    sb.write_json("templates/DialogHoldQuit.json", {"object": hold})

    ids = sb.Ids()
    opener = sb.button(ids, "DialogSettingsButton", sb.rect((0.5, 0.5), size=(350, BIG)), "#118ab2", " ", 32,
                       oid="opensettings", extra=[sb.comp("DialogBoxCaller",
                                                          toCall="@resources/DialogBox/ParentsSettings")])
    opener["children"][1]["components"].append({"type": "Translation"})
    sb.clicks(opener).append(sb.call(opener, "DialogBoxCaller", "CallDialogBox"))
    sb.write_json("templates/DialogSettingsButton.json", {"object": opener})


def corner_buttons():
    """The settings window's buttons: language, music, sounds, play time, photos, a world again."""
    def setting_tpl(name, size=(330, BIG), icon=None, **fields):
        ids = sb.Ids()
        b = sb.button(ids, name, sb.rect((0.5, 0.5), size=size), "#9b5de5" if not icon else "#8ecae6",
                      None if icon else " ", 26, extra=[dict({"type": "CornerButton"}, **fields)])
        if icon:
            b["children"].append(icon_child(ids, icon))
        sb.write_json(f"templates/{name}.json", {"object": b})

    setting_tpl("CornerLanguage", kind="Language", languageNames=LANGUAGE_NAMES)
    setting_tpl("CornerMusic", kind="Music")
    setting_tpl("CornerSounds", kind="Sounds")
    setting_tpl("CornerPlayLimit", kind="PlayLimit")
    setting_tpl("CornerDeletePhotos", kind="DeletePhotos")
    setting_tpl("CornerSavePhotos", kind="SavePhotos")
    for world in ("Forest", "Underwater", "Candy", "Farm"):
        setting_tpl(f"CornerReset{world}", size=(BIG, BIG), icon=f"world_{world.lower()}", kind="ResetWorld",
                    world=world)



def wide_dialog_parts():
    """The settings need a wider window than the other dialogs, and wider and taller rows."""
    ids = sb.Ids()
    content = sb.ui(ids, "Content", sb.rect((0.5, 1), pivot=(0.5, 1), size=(1080, 580), pos=(0, -100)),
                    [sb.comp("VerticalLayoutGroup", spacing=8, childAlignment=1, childControlWidth=False,
                             childControlHeight=False, childForceExpandWidth=False, childForceExpandHeight=False)],
                    oid="content")
    x = close_x(ids, "closex")
    x["components"].append(sb.comp("ReturnHome"))
    sb.clicks(x)[:] = [sb.call(x, "ReturnHome", "Close")]
    frame = sb.ui(ids, "Window", sb.rect((0.5, 0.5), size=(1160, 700)), [sb.comp("Image", color=sb.hexrgba("#ffffff"),
                                                                                 raycastTarget=True)], [content, x])
    root = sb.ui(ids, "DialogWindowWide", sb.rect(**sb.STRETCH), [
        sb.comp("Image", color=sb.hexrgba("#1b1b3a", 0.75), raycastTarget=True),
        sb.comp("DialogBoxTemplate", contentTransform="#content", defaultButtonTemplate="@templates/DialogButton",
                defaultTextTemplate="@templates/DialogText"),
        sb.comp("BackButtonThroughUI", buttonExit="#closex")], [frame])
    sb.write_json("templates/DialogWindowWide.json", {"object": root})

    ids = sb.Ids()
    row = sb.ui(ids, "DialogRowWide", sb.rect((0.5, 0.5), size=(1080, BIG)),
                [sb.comp("HorizontalLayoutGroup", spacing=16, childAlignment=4, childControlWidth=False,
                         childControlHeight=False, childForceExpandWidth=False, childForceExpandHeight=False)])
    sb.write_json("templates/DialogRowWide.json", {"object": row})
    ids = sb.Ids()
    row = sb.ui(ids, "DialogRowTall", sb.rect((0.5, 0.5), size=(720, 220)),
                [sb.comp("HorizontalLayoutGroup", spacing=16, childAlignment=4, childControlWidth=False,
                         childControlHeight=False, childForceExpandWidth=False, childForceExpandHeight=False)])
    sb.write_json("templates/DialogRowTall.json", {"object": row})


def grown_up_boxes():
    """The dialog boxes: the parents' corner, its settings and the quit question."""
    # The title sits at the window's top, beside its close button; the buttons go in rows below it.
    sb.write_json("resources/DialogBox/ParentsCorner.json", {
        "type": "DialogBox", "dialogBoxTemplate": "@templates/DialogWindow", "elements": [
            {"type": "Text", "label": "Title", "text": tdata("Grown-ups' corner")},
            row_of("Row1", btn("Rate", "Rate this game", "DialogLink", "storePage"),
                   btn("Message", "Send us a message", "DialogMail", "supportMail")),
            row_of("Row2", btn("Website", "Our website", "DialogLink", "website"),
                   btn("Settings", "Settings", "DialogSettingsButton")),
            row_of("Row3", btn("Quit", "Hold to quit", "DialogHoldQuit"), btn("Close", "Close"))]})
    sb.write_json("resources/DialogBox/ParentsSettings.json", {
        "type": "DialogBox", "dialogBoxTemplate": "@templates/DialogWindowWide", "elements": [
            {"type": "Text", "label": "Title", "text": tdata("Settings")},
            row_of("Row1", btn("Language", template="CornerLanguage"), btn("Music", template="CornerMusic"),
                   btn("Sounds", template="CornerSounds"), template="DialogRowWide"),
            # The photos side by side: saving them for the family, deleting them.
            row_of("Row2", btn("PlayTime", template="CornerPlayLimit"),
                   btn("SavePhotos", template="CornerSavePhotos"),
                   btn("DeletePhotos", template="CornerDeletePhotos"), template="DialogRowWide"),
            {"type": "Text", "label": "ResetTitle", "text": tdata("Start a world again:")},
            row_of("Row3", *[btn(f"Reset{w}", template=f"CornerReset{w}")
                             for w in ("Forest", "Underwater", "Candy", "Farm")], btn("Close", "Close"),
                   template="DialogRowWide")]})
    # Leaving is for grown-ups: the door asks the parental check; playing on is the big button.
    sb.write_json("resources/DialogBox/QuitGame.json", {
        "type": "DialogBox", "dialogBoxTemplate": "@templates/DialogWindow", "elements": [
            {"type": "Text", "label": "Title", "text": tdata("Leave the game?")},
            row_of("Row", btn("Stay", template="DialogPlayOn"), btn("Quit", template="DialogDoor"),
                   template="DialogRowTall")]})


def goodnight(ids):
    """The menu's goodnight picture of the play-time limit: a calm night sky with a sleeping moon that takes
    every tap, and only the grown-ups' button on it."""
    corner = sb.button(ids, "ParentsCorner", sb.rect((1, 1), pivot=(1, 1), size=(150, BIG), pos=(-16, -16)), "#6c757d",
                       "Grown-ups", 24, extra=[sb.comp("ParentsCorner", dialog="@resources/DialogBox/ParentsCorner")])
    sky = sb.ui(ids, "Sky", sb.rect(**sb.STRETCH), [sb.comp("Image", color=sb.hexrgba("#14213d"), raycastTarget=True)])
    moon = picture(ids, "Moon", "moon", sb.rect((0.5, 0.5), size=(420, 420)))
    night = sb.canvas(ids, "Goodnight", 900, children=[sky, moon, corner], active=False)
    night["id"] = "goodnight"
    return night


def link_notice(ids):
    """What the parents see when no program opened a link: the address to copy."""
    text = sb.label(ids, "Says", "This link did not open. Here is the address to copy:", 30, "#3d405b",
                    sb.rect((0.5, 1), pivot=(0.5, 1), size=(740, 120), pos=(0, -20)))
    address = sb.label(ids, "Address", " ", 30, "#118ab2", sb.rect((0.5, 0.5), size=(740, 120)))
    address["id"] = "linkaddress"
    close = sb.button(ids, "Close", sb.rect((0.5, 0), pivot=(0.5, 0), size=(300, BIG), pos=(0, 20)), "#118ab2", "Close",
                      32, oid="linkclose")
    box = sb.ui(ids, "Window", sb.rect((0.5, 0.5), size=(800, 420)), [sb.comp("Image", color=sb.hexrgba("#ffffff"),
                                                                              raycastTarget=True)],
                [text, address, close])
    panel = sb.canvas(ids, "ParentsLinkNotice", 1100, [sb.comp("BackButtonThroughUI", buttonExit="#linkclose")],
                      [sb.ui(ids, "Shade", sb.rect(**sb.STRETCH), [sb.comp("Image", color=sb.hexrgba("#1b1b3a", 0.75),
                                                                           raycastTarget=True)]), box], active=False)
    panel["id"] = "linknotice"
    sb.clicks(close).append({"target": "#linkwatch", "component": "LinkNotice", "method": "Hide"})
    return [panel, {"name": "LinkNoticeWatch", "id": "linkwatch", "components": [
        sb.comp("LinkNotice", panel="#linknotice", address="#linkaddress")]}]


# ---------------------------------------------------------------------------------------------------
# Scene edits


def ids_in(node):
    """Every "id" of a scene tree."""
    if isinstance(node, list):
        return set().union(*(ids_in(n) for n in node))
    if not isinstance(node, dict):
        return set()
    own = {node["id"]} if "id" in node else set()
    return own.union(*(ids_in(node.get(key, [])) for key in ("children", "objects", "components")))


def menu(objects):
    """Adds the back key, the rate-me counter, the pop-ups and the parents' corner to the menu's objects,
    and binds their labels."""
    # The corner's ids are the first free ones among those the menu keeps: the ids of the word labels that
    # with_icon dropped are free again, so the corner's label keeps the id it has always had.
    ids = sb.Ids()
    ids.used |= ids_in(objects)
    # First in the file, so the bottom of the back stack: reached only when nothing else is open.
    objects.insert(0, {"name": "BackKey", "id": "backkey", "components": [
        {"type": "QuitConfirmation", "dialog": "@resources/DialogBox/QuitGame"}]})
    objects.append({"name": "RateMeCounter", "id": "ratemecounter", "components": [
        {"type": "RateMe_Linker", "_useRateMe": True, "_googleLink": STORE_PAGE}]})
    objects.append({"template": "templates/ParentalCheck", "name": "ParentalCheck"})
    objects.append({"template": "templates/RateMePopUp", "name": "RateMe"})
    menu_ui = find(objects, "MenuUI")
    corner = sb.button(ids, "ParentsCorner", sb.rect((1, 1), pivot=(1, 1), size=(150, BIG), pos=(-16, -16)), "#6c757d",
                       "Grown-ups", 24, oid="parentscorner",
                       extra=[sb.comp("ParentsCorner", dialog="@resources/DialogBox/ParentsCorner")])
    menu_ui["children"].append(corner)
    # The play-time limit's goodnight and the answer to a link that did not open (ids from the menu's free
    # ones, after the corner's).
    objects.append(goodnight(ids))
    objects.append({"name": "PlayTime", "id": "playtime", "components": [
        sb.comp("PlayTimeLimit", goodnight="#goodnight")]})
    objects.extend(link_notice(ids))
    bind_labels(objects)


def level(objects):
    """Adds the back-key receivers of the mixer and the album and the finished-game counter to a level's
    objects, and binds their labels."""
    mixer, close = find(objects, "Mixer"), find(objects, "MixClose")
    mixer["components"].append({"type": "BackButtonThroughUI", "buttonExit": sb.ref(close)})
    gallery, touch = find(objects, "GalleryPanel"), find(objects, "Touch")
    gallery["components"].append({"type": "BackButtonThroughUI", "buttonExit": sb.ref(touch)})
    objects.append({"name": "GameCounter", "id": "gamecounter", "components": [
        {"type": "CountFinishedGame"}]})
    objects.append({"name": "PlayTime", "id": "playtime", "components": [
        {"type": "PlayTimeLimit", "homeScene": "Menu"}]})
    bind_labels(objects)


def finish():
    sb.write_json("resources/Translations/TranslationsAsset.json", translation_asset())
    sb.write_json("resources/mailinfo.json", {"type": "TextResource", "text": "Worbel Colors\n"})
    sb.write_json("resources/version.json", {"type": "TextResource", "text": "1.0"})
    parental_check()
    rate_me()
    dialogs()
    grown_up_dialogs()
