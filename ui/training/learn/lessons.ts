// The written bodies of the fifteen lessons of the learning path, in French
// and in English. Every number a body states is a placeholder filled from the
// figures of the lesson's demonstration (the core command "learn.demo"), so
// the prose can never disagree with what the engine computed when the lesson
// opened. A test runs each demonstration through core.wasm and fills every
// placeholder.
//
// Placeholder: {kind:name}, name a key of the demonstration's figures:
//   pct   share as a whole percentage          pct1  share, one decimal
//   pts   share as whole points of equity       pts1  points, one decimal
//   bb    amount, one decimal (unit in the text)
//   bb2   amount, up to two decimals            sbb2 signed, up to two decimals
//   num   whole number with grouping            money amount in dollars
// Two decimals where the prose repeats a line of an explanation block, which
// writes its BB amounts that way.
// A paragraph whose figures are not all there (solver data missing, failed
// calculation) is left out: the lesson shows no number rather than making
// one up. Every lesson keeps at least one paragraph without figures.
import { formatNumber, money, oneDecimal, pct, pct1, signedIfNonZero, whole } from '../../app/format';
import type { Lang } from '../../app/i18n';

export type Paragraph = readonly [fr: string, en: string];

export const LESSON_BODIES: Readonly<Record<string, readonly Paragraph[]>> = {
  '1-1': [
    [
      'Quand ton adversaire mise, c’est le pot qui fixe le prix de ton call. Ici le pot fait {bb:pot} BB et la mise {bb:bet} BB : si tu paies, le pot final vaut le pot plus deux fois la mise, soit {bb:finalPot} BB, dont {bb:bet} BB viennent de toi. Ton call est à l’équilibre quand ton équité égale ta part de ce pot final : mise ÷ (pot + 2 × mise) = {pct:needed}. Avec plus d’équité, payer gagne des jetons sur la durée ; avec moins, cela en perd.',
      'When your opponent bets, the pot sets the price of your call. Here the pot is {bb:pot} BB and the bet {bb:bet} BB: if you call, the final pot is the pot plus twice the bet, {bb:finalPot} BB, of which {bb:bet} BB are yours. Your call breaks even when your equity equals your share of that final pot: bet ÷ (pot + 2 × bet) = {pct:needed}. With more equity, calling wins chips in the long run; with less, it loses them.',
    ],
    [
      'Les repères montrent la règle à retenir : plus la mise est grosse, plus il te faut d’équité, mais jamais en proportion. Une mise d’un quart de pot demande {pct1:bench_quarter}, une mise d’un demi-pot {pct:bench_half}, une mise de la taille du pot {pct1:bench_potSize} et une mise de deux pots {pct:bench_twice}. Doubler la mise ne double donc pas le prix.',
      'The benchmarks show the rule to remember: the bigger the bet, the more equity you need, but never in proportion. A quarter-pot bet asks for {pct1:bench_quarter}, a half-pot bet {pct:bench_half}, a pot-sized bet {pct1:bench_potSize} and a bet of twice the pot {pct:bench_twice}. Doubling the bet does not double the price.',
    ],
    [
      'À la table : avant de payer, compare ton équité à mise ÷ (pot + 2 × mise). Ce seuil ignore les mises à venir : quand il reste des cartes et des jetons derrière, traite-le comme un minimum, pas comme une garantie.',
      'At the table: before calling, compare your equity with bet ÷ (pot + 2 × bet). The threshold ignores the betting still to come: with cards to come and chips behind, treat it as a floor, not a guarantee.',
    ],
  ],
  '1-2': [
    [
      'Contre une main connue, les équités surprennent : AKo n’a que {pct1:akoQq} contre QQ et {pct1:ako22} contre 22, mais {pct1:akoAqo} contre AQo, qu’elle domine. KJo a {pct1:kjo76s} contre 76s. À la table pourtant, tu ne vois jamais la main adverse : tu fais face à une range, toutes les mains que l’adversaire jouerait de cette façon.',
      'Against a known hand, equities can surprise: AKo has only {pct1:akoQq} against QQ and {pct1:ako22} against 22, yet {pct1:akoAqo} against AQo, which it dominates. KJo has {pct1:kjo76s} against 76s. At the table, though, you never see the other hand: you face a range, every hand the opponent would play this way.',
    ],
    [
      'En tête-à-tête, le tapis de Nash de la SB couvre {pct:width15} des mains à 15 BB et {pct:width8} à 8 BB. Contre la range à 15 BB, K9o a {pct1:k9o15} et A2o {pct1:a2o15} ; contre la range plus large à 8 BB, {pct1:k9o8} et {pct1:a2o8}. Payer Q8o en BB à 10 BB : le tapis couvre {pct:q8oWidth} des mains, Q8o a {pct1:q8oEquity} contre lui, et tu paies {bb:q8oToCall} BB pour un pot final de {bb:q8oFinalPot} BB, donc il te faut {pct:q8oNeeded}. EV(call) = équité × 2S − (S − 1) = {sbb2:q8oEv} BB : un fold, de justesse.',
      'Heads-up, the SB’s Nash shove covers {pct:width15} of hands at 15 BB and {pct:width8} at 8 BB. Against the 15 BB range, K9o has {pct1:k9o15} and A2o {pct1:a2o15}; against the wider 8 BB range, {pct1:k9o8} and {pct1:a2o8}. Calling Q8o in the BB at 10 BB: the shove covers {pct:q8oWidth} of hands, Q8o has {pct1:q8oEquity} against it, and you pay {bb:q8oToCall} BB for a final pot of {bb:q8oFinalPot} BB, so you need {pct:q8oNeeded}. EV(call) = equity × 2S − (S − 1) = {sbb2:q8oEv} BB: a fold, by a hair.',
    ],
    [
      'À la table : estime ton équité contre la range que l’adversaire a vraiment à cette profondeur, pas contre la main que tu crains. Une même main gagne de l’équité quand la range d’en face s’élargit, parce qu’elle y rencontre plus de mains faibles.',
      'At the table: estimate your equity against the range the opponent really has at this depth, not against the hand you fear. The same hand gains equity when the other range widens, because it meets more weak hands in it.',
    ],
  ],
  '1-3': [
    [
      'En tête-à-tête à 15 BB ou moins, la stratégie la plus simple de la SB est tapis ou fold, et l’équilibre de Nash dit jusqu’où : {pct:width15} des mains à 15 BB, {pct:width10} à 10 BB, {pct:width8} à 8 BB, {pct:width6} à 6 BB et {pct:width4} à 4 BB. Plus le tapis est court, plus la range s’élargit : les {bb:k4oDead} BB de blindes au milieu pèsent de plus en plus lourd face à ce que tu risques.',
      'Heads-up at 15 BB or less, the SB’s simplest strategy is shove or fold, and the Nash equilibrium says how wide: {pct:width15} of hands at 15 BB, {pct:width10} at 10 BB, {pct:width8} at 8 BB, {pct:width6} at 6 BB and {pct:width4} at 4 BB. The shorter the stack, the wider the range: the {bb:k4oDead} BB of blinds in the middle weigh more and more against what you risk.',
    ],
    [
      'L’EV d’un tapis a deux termes. Avec K4o à 8 BB, la BB paie avec sa range de meilleure réponse, {pct:k4oCallWidth} des mains ; vu tes cartes, elle en tient une {pct1:k4oCallChance} du temps. Le reste du temps, {pct1:k4oFoldChance}, elle se couche et tu gagnes les {bb:k4oDead} BB des blindes. Quand elle paie, ton équité est de {pct1:k4oCallEquity} et la branche vaut équité × 2S − (S − 0,5) = {sbb2:k4oCallBranch} BB. Somme : {pct1:k4oFoldChance} × {bb:k4oDead} + {pct1:k4oCallChance} × ({sbb2:k4oCallBranch}) = {sbb2:k4oEv} BB. Le tapis rapporte alors que tu es derrière quand on te paie.',
      'The EV of a shove has two terms. With K4o at 8 BB, the BB calls with its best-response range, {pct:k4oCallWidth} of hands; given your cards, it holds one of them {pct1:k4oCallChance} of the time. The rest of the time, {pct1:k4oFoldChance}, it folds and you win the {bb:k4oDead} BB of blinds. When it calls, your equity is {pct1:k4oCallEquity} and that branch is worth equity × 2S − (S − 0.5) = {sbb2:k4oCallBranch} BB. Sum: {pct1:k4oFoldChance} × {bb:k4oDead} + {pct1:k4oCallChance} × ({sbb2:k4oCallBranch}) = {sbb2:k4oEv} BB. The shove earns even though you are behind when called.',
    ],
    [
      'À la table : un tapis n’a pas besoin de gagner quand on le paie ; il faut que les folds paient pour les calls. Plus ton tapis raccourcit, plus tu dois pousser large, et attendre une grosse main devient l’erreur la plus chère.',
      'At the table: a shove does not need to win when called; it needs the folds to pay for the calls. The shorter your stack, the wider you must shove, and waiting for a big hand becomes the most expensive mistake.',
    ],
  ],
  '1-4': [
    [
      'À 25 BB, quand la SB relance à {bb:raiseTo} BB, tu paies {bb:toCall} BB pour un pot de {bb:pot} BB : il te faut {pct:needed} d’équité, et {pct:priced} des mains ont au moins cela contre la range de relance de la SB. Le solveur défend {pct:bb25_defend} de ses mains et se couche quand même avec {pct:bb25_fold} : hors de position, une main récupère moins que son équité brute.',
      'At 25 BB, when the SB raises to {bb:raiseTo} BB, you pay {bb:toCall} BB into a pot of {bb:pot} BB: you need {pct:needed} equity, and {pct:priced} of hands have at least that much against the SB’s raising range. The solver defends {pct:bb25_defend} of its hands and still folds {pct:bb25_fold}: out of position, a hand realises less than its raw equity.',
    ],
    [
      'La profondeur change la façon de défendre. À 15 BB, le solveur paie {pct:bb15_call} et part à tapis avec {pct:bb15_allin} ; à 40 BB, il paie {pct:bb40_call}, ne pousse plus que {pct:bb40_allin} et fait 3-bet avec {pct:bb40_raise}. Court, le tapis protège ta bonne main et prend les blindes tout de suite ; profond, il risque trop de jetons, et un call hors de position reste assez bon marché.',
      'Depth changes the way you defend. At 15 BB the solver calls {pct:bb15_call} and shoves {pct:bb15_allin}; at 40 BB it calls {pct:bb40_call}, shoves only {pct:bb40_allin} and 3-bets {pct:bb40_raise}. Short, the shove protects a good hand and takes the pot at once; deep, it risks too many chips, and a call out of position stays cheap enough.',
    ],
    [
      'À la table : face à une petite relance en tête-à-tête, ne te couche qu’avec tes pires mains. Plus les tapis sont courts, plus tes meilleures mains passent du call au tapis.',
      'At the table: facing a small raise heads-up, fold only your worst hands. The shorter the stacks, the more your best hands move from calling to shoving.',
    ],
  ],
  '2-1': [
    [
      'En tête-à-tête profond, la SB a quatre options : fold, limp, relance ou tapis. À 15 BB, le solveur limpe {pct:sb15_limp} de ses mains et pousse {pct:sb15_allin}, pour seulement {pct:sb15_raise} de relances : une petite relance qui se fait sur-relancer coûte trop cher à un tapis court. À 25 BB, le tapis disparaît ({pct:sb25_allin}) et la relance monte à {pct:sb25_raise}.',
      'In deep heads-up play the SB has four options: fold, limp, raise or shove. At 15 BB the solver limps {pct:sb15_limp} of its hands and shoves {pct:sb15_allin}, raising only {pct:sb15_raise}: a small raise that gets shoved on costs a short stack too much. At 25 BB the shove disappears ({pct:sb25_allin}) and the raise grows to {pct:sb25_raise}.',
    ],
    [
      'À 50 BB, la relance devient l’action principale ({pct:sb50_raise}, contre {pct:sb50_limp} de limps), et à 100 BB le solveur relance {pct:sb100_raise} et limpe {pct:sb100_limp}. À chaque profondeur, il ne jette qu’une petite part de ses mains : {pct:sb15_fold} à 15 BB, {pct:sb100_fold} à 100 BB.',
      'At 50 BB the raise becomes the main action ({pct:sb50_raise}, against {pct:sb50_limp} limps), and at 100 BB the solver raises {pct:sb100_raise} and limps {pct:sb100_limp}. At every depth it throws away only a small share of its hands: {pct:sb15_fold} at 15 BB, {pct:sb100_fold} at 100 BB.',
    ],
    [
      'Pourquoi si large ? La SB n’a qu’une demi-blinde à compléter et jouera tous les coups suivants en position. À la table : en SB en tête-à-tête, joue presque tout ; plus tu es court, plus tu limpes ou pousses au lieu de faire une petite relance.',
      'Why so wide? The SB only has half a blind to complete and will play every later street in position. At the table: in the SB heads-up, play almost every hand; the shorter you are, the more you limp or shove instead of making a small raise.',
    ],
  ],
  '2-2': [
    [
      'Quand la SB limpe, la BB peut checker gratuitement et voir le flop. Le solveur checke d’ailleurs le plus souvent : {pct:bb20_check} à 20 BB, {pct:bb50_check} à 50 BB, {pct:bb100_check} à 100 BB. Ce qui change avec la profondeur, c’est la manière d’attaquer : à 20 BB il pousse {pct:bb20_allin} et ne relance que {pct:bb20_raise} ; dès 50 BB le tapis s’efface presque ({pct:bb50_allin}) et la relance prend sa place ({pct:bb50_raise} à 50 BB, {pct:bb100_raise} à 100 BB).',
      'When the SB limps, the BB can check for free and see the flop. The solver in fact checks most of the time: {pct:bb20_check} at 20 BB, {pct:bb50_check} at 50 BB, {pct:bb100_check} at 100 BB. What changes with depth is how it attacks: at 20 BB it shoves {pct:bb20_allin} and raises only {pct:bb20_raise}; from 50 BB on the shove almost vanishes ({pct:bb50_allin}) and the raise takes its place ({pct:bb50_raise} at 50 BB, {pct:bb100_raise} at 100 BB).',
    ],
    [
      'À la table : face au limp, ne te couche jamais, le check ne coûte rien. Relance tes bonnes mains et quelques mains plus faibles qui gagnent à prendre le pot tout de suite, checke le reste ; avec un tapis court, préfère le tapis à la petite relance.',
      'At the table: against the limp, never fold, since checking costs nothing. Raise your good hands and some weaker ones that gain from taking the pot at once, check the rest; with a short stack, prefer the shove to the small raise.',
    ],
  ],
  '2-3': [
    [
      'Après ta relance à {bb:sb25_open} BB, la BB 3-bet à {bb:sb25_threeBet} BB. Tu paies {bb:sb25_toCall} BB pour un pot de {bb:sb25_pot} BB : l’équité requise brute vaut à payer ÷ (pot + à payer) = {pct1:sb25_needed}. Brute, parce qu’elle ignore la suite après le flop, que tu joueras en position.',
      'After your raise to {bb:sb25_open} BB, the BB 3-bets to {bb:sb25_threeBet} BB. You pay {bb:sb25_toCall} BB into a pot of {bb:sb25_pot} BB: the raw required equity is to call ÷ (pot + to call) = {pct1:sb25_needed}. Raw, because it ignores the play after the flop, which you will have in position.',
    ],
    [
      'Le solveur jette une part voisine de sa range de relance aux trois profondeurs : {pct:sb25_fold} à 25 BB, {pct:sb50_fold} à 50 BB, {pct:sb100_fold} à 100 BB. Ce qu’il fait du reste dépend des tapis : à 25 BB il pousse {pct:sb25_allin} et paie {pct:sb25_call} ; à 100 BB il paie {pct:sb100_call} et ne pousse plus que {pct:sb100_allin}, parce qu’un 4-bet à tapis y risque beaucoup de jetons alors que payer en position garde les 3-bets plus faibles dans le coup.',
      'The solver folds a similar share of its raising range at all three depths: {pct:sb25_fold} at 25 BB, {pct:sb50_fold} at 50 BB, {pct:sb100_fold} at 100 BB. What it does with the rest depends on the stacks: at 25 BB it shoves {pct:sb25_allin} and calls {pct:sb25_call}; at 100 BB it calls {pct:sb100_call} and shoves only {pct:sb100_allin}, because a 4-bet all-in risks many chips there while calling in position keeps the weaker 3-bets in the pot.',
    ],
    [
      'À la table : face au 3-bet, défends les mains qui tiennent bien contre la range de 3-bet et jette les autres sans regret. Plus les tapis sont courts, plus ta défense passe par le tapis ; profond, elle passe par le call en position.',
      'At the table: facing the 3-bet, defend the hands that hold up well against the 3-betting range and let the others go. The shorter the stacks, the more of your defence is a shove; deep, it is a call in position.',
    ],
  ],
  '3-1': [
    [
      'Plus il reste de joueurs derrière toi, plus l’un d’eux risque d’avoir une grosse main : les premières positions ouvrent donc serré. À 6 joueurs, 40 BB et ante 1 BB, le solveur joue {pct:openUTG_ante} des mains d’UTG, {pct:openHJ_ante} du HJ, {pct:openCO_ante} du CO et {pct:openBTN_ante} du bouton. En SB, face à la seule BB, il en joue {pct:openSB_ante}, surtout en limp ({pct:openSB_limp}).',
      'The more players still to act behind you, the more likely one of them holds a big hand, so the first positions open tight. Six-handed at 40 BB with a 1 BB ante, the solver plays {pct:openUTG_ante} of hands from UTG, {pct:openHJ_ante} from the HJ, {pct:openCO_ante} from the CO and {pct:openBTN_ante} from the button. In the SB, with only the BB left, it plays {pct:openSB_ante}, mostly by limping ({pct:openSB_limp}).',
    ],
    [
      'L’ante élargit toutes les ranges : c’est de l’argent mort à gagner sans combat. Sans ante, les mêmes positions jouent {pct:openUTG_noAnte}, {pct:openHJ_noAnte}, {pct:openCO_noAnte} et {pct:openBTN_noAnte}, et la SB {pct:openSB_noAnte}.',
      'The ante widens every range: it is dead money to win without a fight. Without it, the same positions play {pct:openUTG_noAnte}, {pct:openHJ_noAnte}, {pct:openCO_noAnte} and {pct:openBTN_noAnte}, and the SB {pct:openSB_noAnte}.',
    ],
    [
      'À la table : compte les joueurs derrière toi avant de regarder tes cartes. Chaque siège plus proche du bouton mérite une range plus large, et une ante les élargit toutes.',
      'At the table: count the players behind you before you look at your cards. Each seat closer to the button earns a wider range, and an ante widens them all.',
    ],
  ],
  '3-2': [
    [
      'En BB, tu as déjà une blinde dans le pot : le call coûte peu et tu défends beaucoup. Combien dépend de l’ouvreur. À 6 joueurs, 40 BB et ante 1 BB, une ouverture d’UTG tient {pct:vsUTG_openWidth} des mains, une ouverture du bouton {pct:vsBTN_openWidth}. K9o n’a que {pct1:vsUTG_k9o} contre la range d’UTG, mais {pct1:vsBTN_k9o} contre celle du bouton et {pct1:vsSB_k9o} contre les relances de la SB.',
      'In the BB you already have a blind in the pot: calling is cheap and you defend a lot. How much depends on the opener. Six-handed at 40 BB with a 1 BB ante, a UTG open holds {pct:vsUTG_openWidth} of hands, a button open {pct:vsBTN_openWidth}. K9o has only {pct1:vsUTG_k9o} against the UTG range, but {pct1:vsBTN_k9o} against the button’s and {pct1:vsSB_k9o} against the SB’s raises.',
    ],
    [
      'La défense du solveur suit : il joue {pct:vsUTG_defend} de ses mains contre UTG, {pct:vsCO_defend} contre le CO et {pct:vsBTN_defend} contre le bouton. Contre la SB, qui relance plus gros (tu paies {bb:vsSB_toCall} BB au lieu de {bb:vsBTN_toCall}), il défend {pct:vsSB_defend}.',
      'The solver’s defence follows: it plays {pct:vsUTG_defend} of its hands against UTG, {pct:vsCO_defend} against the CO and {pct:vsBTN_defend} against the button. Against the SB, which raises bigger (you pay {bb:vsSB_toCall} BB instead of {bb:vsBTN_toCall}), it defends {pct:vsSB_defend}.',
    ],
    [
      'À la table : en BB, demande-toi qui a ouvert avant de regarder ce que tu tiens. Plus l’ouvreur est tardif, plus sa range est large et plus tu défends large.',
      'At the table: in the BB, ask who opened before you ask what you hold. The later the opener, the wider their range and the wider you defend.',
    ],
  ],
  '3-3': [
    [
      'À 10 BB, le tapis de Nash dépend du nombre de joueurs qui peuvent encore se réveiller avec une main. D’UTG à neuf, avec huit joueurs derrière, il couvre {pct:pushUTG_noAnte} des mains sans ante ; {pct:pushLJ_noAnte} du LJ, {pct:pushCO_noAnte} du CO, {pct:pushBTN_noAnte} du bouton et {pct:pushSB_noAnte} de la SB, qui n’a plus que la BB à passer.',
      'At 10 BB the Nash shove depends on how many players can still wake up with a hand. From UTG of nine, with eight players behind, it covers {pct:pushUTG_noAnte} of hands without an ante; {pct:pushLJ_noAnte} from the LJ, {pct:pushCO_noAnte} from the CO, {pct:pushBTN_noAnte} from the button and {pct:pushSB_noAnte} from the SB, which only has the BB left to get past.',
    ],
    [
      'Avec une ante de 1 BB, il y a {bb:a7oDead} BB à prendre sans combat et toutes les ranges s’élargissent : {pct:pushUTG_ante} d’UTG, {pct:pushBTN_ante} du bouton, {pct:pushSB_ante} de la SB. A7o au bouton avec l’ante : personne ne paie {pct:a7oNobodyCalls} du temps, et le tapis vaut {bb2:a7oEv} BB de plus que le fold.',
      'With a 1 BB ante there are {bb:a7oDead} BB to take without a fight, and every range widens: {pct:pushUTG_ante} from UTG, {pct:pushBTN_ante} from the button, {pct:pushSB_ante} from the SB. A7o on the button with the ante: nobody calls {pct:a7oNobodyCalls} of the time, and the shove is worth {bb2:a7oEv} BB more than folding.',
    ],
    [
      'À la table : avant de pousser, compte les joueurs derrière toi et l’argent mort au milieu. Moins de joueurs et plus d’ante élargissent ta range, et chacun de ces deux facteurs compte autant que tes cartes.',
      'At the table: before shoving, count the players behind you and the dead money in the middle. Fewer players and bigger antes both widen your range, and each matters as much as your cards.',
    ],
  ],
  '4-1': [
    [
      'À neuf joueurs, UTG a huit adversaires derrière lui. À 40 BB avec ante 1 BB, le solveur n’ouvre que {pct:openUTG_40} des mains d’UTG, {pct:openUTG1_40} d’UTG+1 et {pct:openMP_40} de MP, contre {pct:openCO_40} du CO et {pct:openBTN_40} du bouton.',
      'Nine-handed, UTG has eight opponents behind. At 40 BB with a 1 BB ante, the solver opens only {pct:openUTG_40} of hands from UTG, {pct:openUTG1_40} from UTG+1 and {pct:openMP_40} from MP, against {pct:openCO_40} from the CO and {pct:openBTN_40} from the button.',
    ],
    [
      'À 20 BB tout se resserre : {pct:openUTG_20} d’UTG, {pct:openBTN_20} du bouton. Avec un tapis plus court, une relance engage une plus grande part de ce que tu as quand quelqu’un pousse derrière. Les positions tardives commencent aussi à pousser directement certaines mains : {pct:openCO_20_allin} du CO, {pct:openBTN_20_allin} du bouton, alors qu’UTG ne le fait pas ({pct:openUTG_20_allin}).',
      'At 20 BB everything tightens: {pct:openUTG_20} from UTG, {pct:openBTN_20} from the button. With a shorter stack, a raise commits a bigger share of what you have when someone shoves behind. The late positions also start shoving some hands directly: {pct:openCO_20_allin} from the CO, {pct:openBTN_20_allin} from the button, while UTG does not ({pct:openUTG_20_allin}).',
    ],
    [
      'À la table : dans les premiers sièges d’une table pleine, joue peu de mains et joue-les en relançant ; garde les ranges larges pour le bouton et le CO.',
      'At the table: in the first seats of a full table, play few hands and play them by raising; keep the wide ranges for the button and the cutoff.',
    ],
  ],
  '4-2': [
    [
      'Hors des blindes, l’arbre du solveur te laisse faire 3-bet ou te coucher face à un open, sans call (seule la BB peut payer une ouverture). À 40 BB avec ante 1 BB, face à UTG, il joue {pct:MPvsUTG_played} de ses mains de MP et {pct:BTNvsUTG_played} du bouton : contre un ouvreur serré, ta propre position change peu de choses.',
      'Outside the blinds, the solver’s tree lets you 3-bet or fold against an open, with no flat call (only the big blind may call an open). At 40 BB with a 1 BB ante, facing UTG it plays {pct:MPvsUTG_played} of its hands from MP and {pct:BTNvsUTG_played} from the button: against a tight opener, your own position changes little.',
    ],
    [
      'Contre des ouvertures plus tardives, le bouton s’élargit : {pct:BTNvsHJ_played} contre le HJ, {pct:BTNvsCO_played} contre le CO, et les mains en plus sont surtout des tapis : {pct:BTNvsCO_allin} contre le CO, contre {pct:BTNvsUTG_allin} face à UTG.',
      'Against later opens the button widens: {pct:BTNvsHJ_played} against the HJ, {pct:BTNvsCO_played} against the CO, and the extra hands are mostly shoves: {pct:BTNvsCO_allin} against the CO, against {pct:BTNvsUTG_allin} facing UTG.',
    ],
    [
      'À la table : ta range face à un open se règle d’abord sur la range de l’ouvreur, serrée contre les premiers sièges, plus large contre les ouvertures tardives. Ta position ne vient qu’ensuite.',
      'At the table: your range against an open is set first by the opener’s range, tight against the first seats, wider against late opens. Your own position comes second.',
    ],
  ],
  '4-3': [
    [
      'En BB à neuf joueurs, à 40 BB avec ante 1 BB, face à une ouverture d’UTG tu paies {bb:vsUTG_toCall} BB dans un pot de {bb:vsUTG_pot} BB : il ne te faut que {pct1:vsUTG_needed} d’équité, parce que les blindes et l’ante sont déjà au milieu. Contre le bouton, qui ouvre à la même taille, c’est encore {pct1:vsBTN_needed}.',
      'In the BB nine-handed, at 40 BB with a 1 BB ante, facing a UTG open you pay {bb:vsUTG_toCall} BB into a pot of {bb:vsUTG_pot} BB: you need only {pct1:vsUTG_needed} equity, because the blinds and the ante are already in the middle. Against the button, which opens to the same size, it is again {pct1:vsBTN_needed}.',
    ],
    [
      'Le prix est le même, la défense non : le solveur défend {pct:vsUTG_defend} de ses mains contre UTG, {pct:vsLJ_defend} contre le LJ, {pct:vsCO_defend} contre le CO et {pct:vsBTN_defend} contre le bouton, parce que la range de l’ouvreur s’élargit et ton équité contre elle grandit. Contre la relance plus grosse de la SB, tu paies {bb:vsSB_toCall} BB pour {pct1:vsSB_needed} d’équité requise, et il défend {pct:vsSB_defend}.',
      'The price is the same, the defence is not: the solver defends {pct:vsUTG_defend} of its hands against UTG, {pct:vsLJ_defend} against the LJ, {pct:vsCO_defend} against the CO and {pct:vsBTN_defend} against the button, because the opener’s range widens and your equity against it grows. Against the SB’s bigger raise you pay {bb:vsSB_toCall} BB for {pct1:vsSB_needed} required equity, and it defends {pct:vsSB_defend}.',
    ],
    [
      'À la table : en BB avec une ante, le prix dit « défends beaucoup » ; le siège de l’ouvreur dit combien.',
      'At the table: in the BB with an ante, the price says “defend a lot”; the opener’s seat says how much.',
    ],
  ],
  '5-1': [
    [
      'En tournoi, on est payé à la place, pas aux jetons. L’ICM transforme les tapis en argent : la chance de finir premier est la part des jetons, puis on recommence pour chaque place suivante entre les joueurs restants (Malmuth-Harville). Avec {num:totalChips} jetons en jeu et une dotation de {money:pool} payée 50/30/20, A, avec ses {num:stackA} jetons, gagne {pct1:p1A} du temps, finit deuxième {pct1:p2A} du temps et troisième {pct1:p3A} : A vaut {money:icmA}, bien plus que les {money:chipA} de sa part des jetons.',
      'In a tournament you are paid by place, not by chips. ICM turns stacks into money: the chance of finishing first is your share of the chips, then the same again for each later place among the players left (Malmuth-Harville). With {num:totalChips} chips in play and a prize pool of {money:pool} paid 50/30/20, A with {num:stackA} chips wins {pct1:p1A} of the time, finishes second {pct1:p2A} and third {pct1:p3A}: A is worth {money:icmA}, far more than the {money:chipA} of its chip share.',
    ],
    [
      'C, avec ses {num:stackC} jetons, gagne {pct1:p1C} du temps, mais son tapis vaut {money:icmC}, pas {money:chipC}. La première place ne paie que la moitié de la dotation quel que soit ton tapis : les jetons en plus valent de moins en moins, alors que le petit tapis est sûr de toucher au moins le troisième prix.',
      'C with {num:stackC} chips wins {pct1:p1C} of the time, yet its stack is worth {money:icmC}, not {money:chipC}. First place pays only half of the pool however big your stack: extra chips are worth less and less, while the short stack is sure of at least the third prize.',
    ],
    [
      'À la table : en ICM, les jetons perdus font plus mal que les jetons gagnés ne rapportent. Le petit tapis vaut plus que ses jetons, le gros tapis moins.',
      'At the table: under ICM, chips you lose hurt more than chips you win help. The short stack is worth more than its chips, the big stack less.',
    ],
  ],
  '5-2': [
    [
      'Aux jetons, payer un tapis demande risque ÷ (2 × risque + blindes) : avec {num:riskA} jetons en jeu et {num:blinds} de blindes, A a besoin de {pct1:chipNeededA}. En ICM, compare les trois issues en argent : se coucher laisse A à {money:foldA}, payer et gagner le porte à {money:winA}, payer et perdre l’élimine en troisième place avec {money:loseA}. Le call est à l’équilibre à (fold − perte) ÷ (gain − perte) = {pct1:icmNeededA} : une prime de risque de {pts1:premiumA} points d’équité.',
      'In chips, calling a shove needs risk ÷ (2 × risk + blinds): with {num:riskA} chips at stake and {num:blinds} in blinds, A needs {pct1:chipNeededA}. Under ICM, compare the three outcomes in money: folding leaves A worth {money:foldA}, calling and winning {money:winA}, calling and losing puts A out in third place with {money:loseA}. The call breaks even at (fold − lose) ÷ (win − lose) = {pct1:icmNeededA}: a risk premium of {pts1:premiumA} points of equity.',
    ],
    [
      'B risque {num:riskB} jetons : le seuil aux jetons est de {pct1:chipNeededB}, mais le seuil ICM de {pct1:icmNeededB}, une prime de {pts1:premiumB} points. Sauter coûte plus cher à B : se coucher le laisse à {money:foldB}, bien au-dessus des {money:loseB} de la troisième place.',
      'B risks {num:riskB} chips: the chip threshold is {pct1:chipNeededB} but the ICM one {pct1:icmNeededB}, a premium of {pts1:premiumB} points. Busting costs B more: folding keeps B worth {money:foldB}, far above the {money:loseB} of third place.',
    ],
    [
      'À la table : en table finale, face au gros tapis qui te couvre, ne paie qu’avec des mains nettement plus fortes que ne le disent les cotes du pot, et d’autant plus que tu as déjà beaucoup à perdre.',
      'At the table: at a final table, facing the big stack that covers you, call only with hands clearly stronger than the pot odds say, and the more so the more you already have to lose.',
    ],
  ],
};

const PLACEHOLDER = /\{(pct1?|pts1?|bb2?|sbb2|num|money):([A-Za-z0-9_]+)\}/g;

export interface Placeholder {
  kind: string;
  name: string;
}

export function placeholders(text: string): Placeholder[] {
  return [...text.matchAll(PLACEHOLDER)].map((m) => ({ kind: m[1], name: m[2] }));
}

function formatFigure(kind: string, value: number, l: Lang): string {
  switch (kind) {
    case 'pct':
      return pct(value, l);
    case 'pct1':
      return pct1(value, l);
    case 'pts':
      return whole(value * 100, l);
    case 'pts1':
      return formatNumber(value * 100, 1, 1, l);
    case 'bb':
      return oneDecimal(value, l);
    case 'bb2':
      return formatNumber(value, 2, 0, l);
    case 'sbb2':
      return signedIfNonZero(value, 2, l);
    case 'money':
      return money(value, l);
    default:
      return formatNumber(value, 0, 0, l);
  }
}

// The body of a lesson in a language: its paragraphs with every figure
// filled; a paragraph with a figure missing is left out. Unknown id: none.
export function lessonBody(id: string, figures: Readonly<Record<string, number>>, lang: Lang): string[] {
  const body = LESSON_BODIES[id] ?? [];
  const out: string[] = [];
  for (const [fr, en] of body) {
    const text = lang === 'en' ? en : fr;
    const needed = placeholders(text);
    if (!needed.every(({ name }) => Number.isFinite(figures[name]))) continue;
    out.push(text.replace(PLACEHOLDER, (_, kind: string, name: string) => formatFigure(kind, figures[name], lang)));
  }
  return out;
}
